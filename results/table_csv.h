// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results_table.h"

#include <QByteArray>

namespace zorvat {

// The results table for Czech spreadsheets: UTF-8 with a byte-order mark, semicolons, CRLF
// line ends, a header row of Czech names; times as plain numbers of seconds with a decimal
// comma, dates as 12.05.2024 and start times as 09:10:00, which spreadsheets in Czech read as
// numbers, dates and times. A text a spreadsheet would take for a formula is made inert.
QByteArray tableCsv(const ResultsTable& table);

// A text that starts like a formula (=, +, -, @, or a tab or line break before one) gets an
// apostrophe in front, so that a spreadsheet shows it instead of computing it.
QString inertText(const QString& text);

} // namespace zorvat
