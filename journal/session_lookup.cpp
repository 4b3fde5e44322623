// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_lookup.h"

namespace zorvat {

// Numbers exist only when both 1491 columns hold values; the 1492 pair is added only when both of
// its columns do, so a half-filled pair is dropped.
std::optional<ResultNumbers> numbersAt(const SqliteStatement& row, int first) {
    const std::optional<qint64> w1491 = row.optionalInteger(first);
    const std::optional<qint64> l1491 = row.optionalInteger(first + 1);
    if (!w1491 || !l1491)
        return std::nullopt;
    ResultNumbers numbers{qint32(*w1491), qint32(*l1491), std::nullopt};
    const std::optional<qint64> w1492 = row.optionalInteger(first + 2);
    const std::optional<qint64> l1492 = row.optionalInteger(first + 3);
    if (w1492 && l1492)
        numbers.m1492 = std::make_pair(qint32(*w1492), qint32(*l1492));
    return numbers;
}

// A NULL decimals reads as 0, the value the writer stores as NULL.
AttemptFacts factsAt(const SqliteStatement& row, int first) {
    return AttemptFacts{row.text(first), row.text(first + 1),
                        int(row.optionalInteger(first + 2).value_or(0))};
}

std::optional<bool> keepsFacts(SqliteConnection& db) {
    return db.hasColumn(QStringLiteral("results"), QStringLiteral("decimals"));
}

std::optional<bool> latestUnfinished(SqliteConnection& db) {
    SqliteStatement* latest =
        db.query("SELECT ended IS NULL FROM sessions ORDER BY number DESC LIMIT 1");
    if (latest == nullptr)
        return std::nullopt;
    // With no sessions next() yields no row, which gives false rather than a failure.
    const bool unfinished = latest->next() && latest->integer(0) != 0;
    if (!db.finish(*latest))
        return std::nullopt;
    return unfinished;
}

std::optional<bool> unfinishedFromAnotherFolder(SqliteConnection& db, const QString& folderToken) {
    // A journal read as it is may predate the column.
    const std::optional<bool> known =
        db.hasColumn(QStringLiteral("sessions"), QStringLiteral("folder_token"));
    // A missing column answers false and a failed lookup nullopt, both returned as they are.
    if (!known || !*known)
        return known;
    // A row comes back only when the highest-numbered session has no end; a NULL token counts as
    // not foreign, and no row gives false.
    SqliteStatement* latest =
        db.query("SELECT folder_token IS NOT NULL AND folder_token <> ? FROM sessions "
                 "WHERE ended IS NULL AND number = (SELECT MAX(number) FROM sessions)",
                 folderToken);
    if (latest == nullptr)
        return std::nullopt;
    const bool foreign = latest->next() && latest->integer(0) != 0;
    if (!db.finish(*latest))
        return std::nullopt;
    return foreign;
}

std::optional<std::vector<ListedResult>> unfinishedList(SqliteConnection& db, bool salvage) {
    SqliteStatement* latest =
        db.query("SELECT number, ended IS NULL FROM sessions ORDER BY number DESC LIMIT 1");
    if (latest == nullptr)
        return std::nullopt;
    const bool found = latest->next();
    // The number is read only when a row was found; the 0 otherwise is never used, because no row
    // means not unfinished.
    const qint64 number = found ? latest->integer(0) : 0;
    const bool unfinished = found && latest->integer(1) != 0;
    if (!db.finish(*latest))
        return std::nullopt;

    std::vector<ListedResult> list;
    // An ended or absent session yields an empty list, not a failure.
    if (!unfinished)
        return list;
    const std::optional<bool> facts = keepsFacts(db);
    if (!facts)
        return std::nullopt;
    // Older schemas select NULL for the three fact columns, so factsAt reads columns 6 to 8 alike.
    SqliteStatement* rows =
        *facts ? db.query("SELECT text, w1491, l1491, w1492, l1492, attempt, team, course, "
                          "decimals FROM results WHERE session = ? AND deleted = 0 ORDER BY id",
                          number)
               : db.query("SELECT text, w1491, l1491, w1492, l1492, attempt, NULL, NULL, NULL "
                          "FROM results WHERE session = ? AND deleted = 0 ORDER BY id",
                          number);
    if (rows == nullptr)
        return std::nullopt;
    while (rows->next())
        list.push_back(
            {{rows->text(0), numbersAt(*rows, 1)}, rows->optionalInteger(5), factsAt(*rows, 6)});
    // With salvage, a failure while stepping keeps what was read: a file damaged after five rows
    // returns those five.
    if (!db.finish(*rows) && !salvage)
        return std::nullopt;
    return list;
}

std::optional<std::map<QString, QString>> unfinishedSettings(SqliteConnection& db) {
    std::map<QString, QString> settings;
    // A journal read as it is, without the tables added since it was made, has none.
    SqliteStatement* table =
        db.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'session_settings'");
    if (table == nullptr)
        return std::nullopt;
    // No row means the table was never made, which is answered with an empty map.
    const bool known = table->next();
    if (!db.finish(*table))
        return std::nullopt;
    if (!known)
        return settings;
    // The inner query names a session only when the latest one is unfinished, so an ended latest
    // session selects no rows and leaves the map empty.
    SqliteStatement* row = db.query(
        "SELECT key, value FROM session_settings WHERE session = (SELECT number FROM sessions "
        "WHERE ended IS NULL AND number = (SELECT MAX(number) FROM sessions))");
    if (row == nullptr)
        return std::nullopt;
    while (row->next())
        settings[row->text(0)] = row->text(1);
    if (!db.finish(*row))
        return std::nullopt;
    return settings;
}

std::optional<AttemptSplits> splitsOf(SqliteConnection& db, qint64 attempt) {
    SqliteStatement* row =
        db.query("SELECT row, text, caption FROM splits WHERE attempt = ? ORDER BY id", attempt);
    if (row == nullptr)
        return std::nullopt;
    // Rows numbered outside 1 to 4 are skipped, and a row never taken stays empty.
    AttemptSplits splits;
    // A row taken again in the same attempt shows its latest split, as the board does.
    while (row->next())
        if (const qint64 number = row->integer(0); number >= 1 && number <= 4)
            splits[std::size_t(number - 1)] = SplitCell{row->text(1), row->text(2)};
    if (!db.finish(*row))
        return std::nullopt;
    return splits;
}

std::optional<bool> holdsSession(SqliteConnection& db, qint64 number, const QString& started) {
    SqliteStatement* row =
        db.query("SELECT started = ? FROM sessions WHERE number = ?", started, number);
    if (row == nullptr)
        return std::nullopt;
    // No row with that number gives false, as does one whose start differs: the file then holds
    // another session under the same number.
    const bool holds = row->next() && row->integer(0) != 0;
    if (!db.finish(*row))
        return std::nullopt;
    return holds;
}

} // namespace zorvat
