// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results_table.h"

#include <optional>

namespace zorvat {

// The results table as an XLSX workbook of one sheet named sheet: times as numbers of seconds
// formatted 0,00 or 0,000 as they were shown, dates and start times as such, texts as texts
// (never formulas), the header row frozen and the columns as wide as their contents. Written
// through a temporary file beside path; the reason in the system's words when it fails.
std::optional<QString> saveTableXlsx(const ResultsTable& table, const QString& sheet,
                                     const QString& path);

} // namespace zorvat
