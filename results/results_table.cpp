// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_table.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace zorvat {

namespace {

// Targets first, then tracks, as a course sheet lists them.
constexpr std::array<const char*, 6> kPlaces{"L", "P", "1", "2", "3", "4"};

// A place that starts with a digit is a track and any other is a target, so "1" gives "Dráha 1"
// and "L" gives "Terč L". The place must not be empty, because front() reads its first character.
QString placeTitle(const QString& place) {
    return place.front().isDigit() ? QStringLiteral("Dráha %1").arg(place)
                                   : QStringLiteral("Terč %1").arg(place);
}

// An entry read back into its times: attack shape "12,34L 13,00" (the first target's time
// with its letter, then the second target's, which ends the attempt) or track shape
// "1 23,45" (the track's digit or the target's letter, then its time).
struct EntryTimes {
    // Place code and time pairs, in the order the entry names them.
    std::vector<std::pair<QString, Seconds>> places;
    // The time that ends the attempt; nullopt when the text parses as neither shape.
    std::optional<Seconds> final;
    bool attack = false;
};

// Example: "12,34L 13,00" splits at the space into head "12,34L" and tail 13000 thousandths. The
// head has more than one character, so its letter L takes 12340 and P takes 13000, which is also
// the final time. "1 23,45" gives place "1" with 23450. Text with no space, or a part that does
// not parse, returns empty times, and the caller then shows the raw text.
EntryTimes entryTimes(const QString& text) {
    EntryTimes times;
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return times;
    const QString head = text.left(space);
    const std::optional<Seconds> tail = secondsOf(text.mid(space + 1));
    if (!tail)
        return times;
    // Any single character is taken as the place; one that is not in kPlaces gets no column but
    // still gives a final time.
    if (head.size() == 1) {
        times.places.emplace_back(head, *tail);
        times.final = tail;
        return times;
    }
    const QString letter = head.right(1);
    const std::optional<Seconds> first = secondsOf(head.chopped(1));
    if (!first || (letter != u"L" && letter != u"P"))
        return times;
    times.attack = true;
    times.places.emplace_back(letter, *first);
    times.places.emplace_back(letter == u"L" ? QStringLiteral("P") : QStringLiteral("L"), *tail);
    times.final = tail;
    return times;
}

// The entry's recorded decimals win when they are positive. Otherwise the final time's precision
// applies, and 2 when there is no time at all.
int decimalsOf(const ResultRow& row, const EntryTimes& times) {
    if (row.facts.decimals > 0)
        return row.facts.decimals;
    return times.final ? times.final->decimals : 2;
}

} // namespace

// Example: "12,34": comma at 2, part "34" with 2 decimals, scaled to 340, giving 12340
// thousandths. "12,3" gives 12300 with 1 decimal. ",5", "12,", "12,3456", signs and spaces all
// give nullopt.
std::optional<Seconds> secondsOf(const QString& text) {
    const qsizetype comma = text.indexOf(u',');
    if (comma < 1 || text.size() - comma - 1 < 1 || text.size() - comma - 1 > 3)
        return std::nullopt;
    const QString whole = text.left(comma);
    const QString part = text.mid(comma + 1);
    const auto digits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // At most nine whole digits keep whole * 1000 far inside qint64.
    if (!digits(whole) || !digits(part) || whole.size() > 9)
        return std::nullopt;
    const int decimals = int(part.size());
    qint64 fraction = part.toLongLong();
    for (int i = decimals; i < 3; ++i)
        fraction *= 10;
    return Seconds{whole.toLongLong() * 1000 + fraction, decimals};
}

// The sorted copy must be exactly 0..n-1, with n equal to the table's row count, so duplicates,
// gaps and stale indices leave the table untouched. Example: {2,0,1} on three rows puts old row 2
// first. Because the order cell moves with its row, it keeps the list's number.
void orderRows(ResultsTable& table, const std::vector<int>& order) {
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != int(i))
            return;
    if (sorted.size() != table.rows.size())
        return;
    std::vector<std::vector<TableCell>> rows;
    rows.reserve(order.size());
    for (const int i : order)
        rows.push_back(std::move(table.rows[std::size_t(i)]));
    table.rows = std::move(rows);
}

QString shownText(const TableCell& cell) {
    struct Shown {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(qint64 n) const { return QString::number(n); }
        QString operator()(const Seconds& s) const {
            // unit divides thousandths down to the shown decimals. Example: 12050 with 2 decimals
            // gives 12 and 050/10 = 5, padded to "05", so "12,05".
            const qint64 unit = s.decimals == 3 ? 1 : s.decimals == 2 ? 10 : 100;
            return QStringLiteral("%1,%2")
                .arg(s.thousandths / 1000)
                .arg((s.thousandths % 1000) / unit, s.decimals, 10, QLatin1Char('0'));
        }
        QString operator()(const QDate& d) const {
            return d.toString(QStringLiteral("dd.MM.yyyy"));
        }
        QString operator()(const QTime& t) const { return t.toString(QStringLiteral("HH:mm:ss")); }
        QString operator()(const QString& s) const { return s; }
    };
    return std::visit(Shown{}, cell);
}

// Works in two passes. The first parses each entry once and notes which places, splits and
// captions occur anywhere, and the highest precision. The second lays out the columns and fills
// each row's cells by those columns' indices.
ResultsTable resultsTable(const std::vector<ResultRow>& rows) {
    std::vector<EntryTimes> times;
    times.reserve(rows.size());
    std::array<bool, kPlaces.size()> placeUsed{};
    std::array<bool, 4> splitUsed{}, captionUsed{};
    ResultsTable table;
    for (const ResultRow& row : rows) {
        times.push_back(entryTimes(row.entry.text));
        for (const auto& [place, time] : times.back().places)
            for (std::size_t p = 0; p < kPlaces.size(); ++p)
                placeUsed[p] = placeUsed[p] || place == QLatin1String(kPlaces[p]);
        for (std::size_t s = 0; s < 4; ++s)
            if (row.splits[s]) {
                splitUsed[s] = true;
                captionUsed[s] = captionUsed[s] || !row.splits[s]->caption.isEmpty();
            }
        // The comparison starts from the default of 2, so the day's precision is never below 2.
        table.decimals = std::max(table.decimals, decimalsOf(row, times.back()));
    }

    auto& columns = table.columns;
    // Five fixed columns, so cells[0] to cells[4] below address them directly.
    columns = {{ColumnKind::Order, QStringLiteral("Pořadí")},
               {ColumnKind::Date, QStringLiteral("Datum")},
               {ColumnKind::Start, QStringLiteral("Start")},
               {ColumnKind::Team, QStringLiteral("Tým")},
               {ColumnKind::Course, QStringLiteral("Disciplína")}};
    // Left at 0 for places nobody used; such entries are never read, because a place found in an
    // entry was marked used in the first pass.
    std::array<int, kPlaces.size()> placeColumn{};
    for (std::size_t p = 0; p < kPlaces.size(); ++p)
        if (placeUsed[p]) {
            placeColumn[p] = int(columns.size());
            columns.push_back({ColumnKind::Time, placeTitle(QLatin1String(kPlaces[p]))});
        }
    table.finalColumn = int(columns.size());
    columns.push_back({ColumnKind::Final, QStringLiteral("Výsledný čas")});
    std::array<int, 4> splitColumn{};
    // Example: only split 2 used, with a caption: "Mezičas 2" then "Popis 2" right after it. The
    // cell code relies on a caption sitting at the split's index + 1.
    for (std::size_t s = 0; s < 4; ++s) {
        if (!splitUsed[s])
            continue;
        splitColumn[s] = int(columns.size());
        columns.push_back({ColumnKind::Split, QStringLiteral("Mezičas %1").arg(s + 1)});
        if (captionUsed[s])
            columns.push_back({ColumnKind::Caption, QStringLiteral("Popis %1").arg(s + 1)});
    }

    table.rows.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ResultRow& row = rows[i];
        const EntryTimes& t = times[i];
        std::vector<TableCell> cells(columns.size());
        // Numbering starts at 1 in list order and stays with the row after any reordering.
        cells[0] = qint64(i + 1);
        // Without a valid start, date and start stay empty and sort after every value.
        if (row.attemptStarted.isValid()) {
            cells[1] = row.attemptStarted.date();
            const QTime start = row.attemptStarted.time();
            // Milliseconds are dropped, so the start shows and sorts by whole seconds.
            cells[2] = QTime(start.hour(), start.minute(), start.second());
        }
        cells[3] = row.facts.team;
        // A journal made before the course was kept still tells an attack from tracks.
        cells[4] = !row.facts.course.isEmpty() ? row.facts.course
                   : !t.final                  ? QString()
                   : t.attack                  ? QStringLiteral("útok")
                                               : QStringLiteral("dráhy");
        for (const auto& [place, time] : t.places)
            for (std::size_t p = 0; p < kPlaces.size(); ++p)
                if (place == QLatin1String(kPlaces[p]))
                    cells[std::size_t(placeColumn[p])] = time;
        // An entry that is no time text keeps its text where the final time goes.
        if (t.final)
            cells[std::size_t(table.finalColumn)] = *t.final;
        else
            cells[std::size_t(table.finalColumn)] = row.entry.text;
        for (std::size_t s = 0; s < 4; ++s) {
            if (!row.splits[s])
                continue;
            const std::size_t at = std::size_t(splitColumn[s]);
            // A split that parses as a time is stored as Seconds, so it sorts by value; otherwise
            // its text is kept.
            const std::optional<Seconds> split = secondsOf(row.splits[s]->text);
            cells[at] = split ? TableCell(*split) : TableCell(row.splits[s]->text);
            if (captionUsed[s])
                cells[at + 1] = row.splits[s]->caption;
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

} // namespace zorvat

namespace zorvat {

QString sessionHeading(const SessionInfo& session) {
    // Only edition "q" has four splits; every other value is called the difference edition.
    const QString edition = session.edition == u"q" ? QStringLiteral("edice se čtyřmi mezičasy")
                                                    : QStringLiteral("edice s rozdílem mezičasů");
    return QStringLiteral("Výsledky %1 – %2 – relace %3 od %4")
        .arg(session.started.toString(QStringLiteral("d. M. yyyy")), edition)
        .arg(session.number)
        .arg(session.started.toString(QStringLiteral("HH:mm")));
}

QString sheetName(const SessionInfo& session) {
    return session.started.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace zorvat
