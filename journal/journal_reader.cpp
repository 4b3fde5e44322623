// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_reader.h"

#include "journal_file.h"
#include "session_lookup.h"
#include "sqlite.h"
#include "wall_time.h"

#include <QFileInfo>

namespace zorvat {

// Without a journal file nothing is opened and the status is Missing with no problem words;
// otherwise a read-only connection is tried, and problem_ takes whatever words
// openJournalForReading left, whether it got through or not.
JournalReader::JournalReader(const QString& folder) {
    if (!QFileInfo::exists(journalFilePath(folder))) {
        status_ = Status::Missing;
        return;
    }
    SqliteProblem problem;
    db_ = openJournalForReading(folder, problem);
    status_ = db_ ? Status::Open : Status::Failed;
    problem_ = problem.words;
}

JournalReader::~JournalReader() = default;

// Always yields nullopt, so each reader can return it directly; with a connection it first copies
// that connection's latest failure words into problem_, while without one (Missing or Failed) the
// constructor's words stay.
template <typename T> std::optional<T> JournalReader::failed() {
    if (db_)
        problem_ = db_->problem().words;
    return std::nullopt;
}

std::optional<std::vector<SessionInfo>> JournalReader::sessions() {
    // The subquery counts the session's results not marked deleted, which becomes liveResults;
    // with no connection the query is skipped and the call fails.
    SqliteStatement* row =
        db_ ? db_->query("SELECT number, started, ended, edition, version, (SELECT count(*) "
                         "FROM results WHERE session = number AND deleted = 0) "
                         "FROM sessions ORDER BY number")
            : nullptr;
    if (row == nullptr)
        return failed<std::vector<SessionInfo>>();
    std::vector<SessionInfo> sessions;
    while (row->next()) {
        SessionInfo info{row->integer(0), wallTimeFromStored(row->text(1)),
                         std::nullopt,    row->text(3),
                         row->text(4),    row->integer(5)};
        // The ended column is only tested for NULL here; a session with a NULL end keeps ended
        // empty.
        if (row->optionalInteger(2))
            info.ended = wallTimeFromStored(row->text(2));
        sessions.push_back(std::move(info));
    }
    // finish reports a failure that stopped next() part way, so a partly read list is dropped
    // rather than returned.
    if (!db_->finish(*row))
        return failed<std::vector<SessionInfo>>();
    return sessions;
}

std::optional<std::vector<ResultRow>> JournalReader::results(qint64 session) {
    // Journals without the decimals column keep no per-result facts; their query selects NULL in
    // those three places, so factsAt reads columns 7 to 9 the same way in both. coalesce prefers
    // the team corrected at the result over the one at the attempt's start.
    const std::optional<bool> facts = db_ ? keepsFacts(*db_) : std::nullopt;
    if (!facts)
        return failed<std::vector<ResultRow>>();
    SqliteStatement* row =
        *facts ? db_->query("SELECT r.text, r.w1491, r.l1491, r.w1492, r.l1492, r.attempt, "
                            "a.started, coalesce(r.team, a.team), r.course, r.decimals "
                            "FROM results r LEFT JOIN attempts a ON a.id = r.attempt "
                            "WHERE r.session = ? AND r.deleted = 0 ORDER BY r.id",
                            session)
               : db_->query("SELECT r.text, r.w1491, r.l1491, r.w1492, r.l1492, r.attempt, "
                            "a.started, NULL, NULL, NULL "
                            "FROM results r LEFT JOIN attempts a ON a.id = r.attempt "
                            "WHERE r.session = ? AND r.deleted = 0 ORDER BY r.id",
                            session);
    if (row == nullptr)
        return failed<std::vector<ResultRow>>();
    std::vector<ResultRow> rows;
    // Attempt numbers are kept aside so that splits are fetched in a second pass, only after the
    // results statement is finished.
    std::vector<std::optional<qint64>> attempts;
    while (row->next()) {
        // The LEFT JOIN keeps results whose attempt row is absent; their start column is then
        // NULL.
        rows.push_back({wallTimeFromStored(row->text(6)),
                        JournalEntry{row->text(0), numbersAt(*row, 1)},
                        {},
                        factsAt(*row, 7)});
        attempts.push_back(row->optionalInteger(5));
    }
    if (!db_->finish(*row))
        return failed<std::vector<ResultRow>>();

    // Rows without an attempt keep the empty splits they were built with; one failed splits read
    // discards the whole list.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!attempts[i])
            continue;
        const std::optional<AttemptSplits> splits = splitsOf(*db_, *attempts[i]);
        if (!splits)
            return failed<std::vector<ResultRow>>();
        rows[i].splits = *splits;
    }
    return rows;
}

// A byte a row in files written before reads were kept whole; a read a row since. A file
// opened read-only may predate the table of reads.
std::optional<std::vector<StampedByte>> JournalReader::deviceBytes(qint64 session) {
    // The chunk table's presence is looked up in sqlite_master; a count of zero means the file
    // predates it.
    SqliteStatement* hasReads =
        db_ ? db_->query("SELECT count(*) FROM sqlite_master WHERE name = 'device_chunks'")
            : nullptr;
    if (hasReads == nullptr || !hasReads->next())
        return failed<std::vector<StampedByte>>();
    const bool reads = hasReads->integer(0) > 0;
    if (!db_->finish(*hasReads))
        return failed<std::vector<StampedByte>>();
    // Both tables are read as the same five columns, NULL filling the one each lacks, and ORDER BY
    // 1 sorts the merged rows by seq.
    SqliteStatement* row =
        reads ? db_->query("SELECT seq, value, NULL, monotonic_ms, wall_ms FROM device_bytes "
                           "WHERE session = ?1 UNION ALL "
                           "SELECT seq, NULL, bytes, monotonic_ms, wall_ms FROM device_chunks "
                           "WHERE session = ?1 ORDER BY 1",
                           session)
              : db_->query("SELECT seq, value, NULL, monotonic_ms, wall_ms FROM device_bytes "
                           "WHERE session = ? ORDER BY seq",
                           session);
    if (row == nullptr)
        return failed<std::vector<StampedByte>>();
    std::vector<StampedByte> bytes;
    while (row->next()) {
        const qint64 monotonic = row->integer(3);
        const qint64 wall = row->integer(4);
        const std::optional<qint64> value = row->optionalInteger(1);
        // A per-byte row gives one entry; a chunk expands into one entry per byte, all with the
        // chunk's stamps, so three bytes read at 500 ms give three entries at 500 ms. The uint8_t
        // cast maps a negative char such as -1 to 255.
        if (value)
            bytes.push_back({std::uint8_t(*value), monotonic, wall});
        else
            for (const char b : row->blob(2))
                bytes.push_back({std::uint8_t(b), monotonic, wall});
    }
    if (!db_->finish(*row))
        return failed<std::vector<StampedByte>>();
    return bytes;
}

} // namespace zorvat
