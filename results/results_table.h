// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal_reader.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <variant>
#include <vector>

namespace zorvat {

// A time in seconds as the results showed it: thousandths, and the decimals shown.
struct Seconds {
    qint64 thousandths = 0;
    int decimals = 2;
    bool operator==(const Seconds&) const = default;
};

// One cell of the results table: empty, a whole number, a time, a date, a time of day, a text.
using TableCell = std::variant<std::monostate, qint64, Seconds, QDate, QTime, QString>;

enum class ColumnKind { Order, Date, Start, Team, Course, Time, Final, Split, Caption };

struct TableColumn {
    ColumnKind kind;
    QString title;
    bool operator==(const TableColumn&) const = default;
};

// A session's results for people: one row per live entry in list order, one column per
// target or track that any entry has, the final time, and the splits that were taken.
struct ResultsTable {
    std::vector<TableColumn> columns;
    std::vector<std::vector<TableCell>> rows;
    // The day's precision: the most decimals any time has.
    int decimals = 2;
    int finalColumn = -1;
};

ResultsTable resultsTable(const std::vector<ResultRow>& rows);

// The rows in the order a view shows them (indices in list order); "Pořadí" keeps the list's
// numbers. An order that is not one of all the rows (the results changed meanwhile) leaves the
// list's order.
void orderRows(ResultsTable& table, const std::vector<int>& order);

// The time a time text shows ("12,34", "123,456"); nullopt for anything else.
std::optional<Seconds> secondsOf(const QString& text);

// A cell as it is shown on screen and on paper, in Czech forms.
QString shownText(const TableCell& cell);

} // namespace zorvat

namespace zorvat {

// The heading of a session's results: the date, the edition and the session, in Czech.
QString sessionHeading(const SessionInfo& session);
// The sheet's name: the session's date.
QString sheetName(const SessionInfo& session);

} // namespace zorvat
