// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results_table.h"

#include <QPagedPaintDevice>
#include <optional>

namespace zorvat {

// The results table on A4 pages for a notice board: the heading on every page, the column
// names under it, the rows in order, "Strana N z M" at the foot. Landscape when the columns
// do not fit upright; a table too wide even so gets a smaller font. Runs off the
// user-interface thread as well.
void paintTable(QPagedPaintDevice& device, const ResultsTable& table, const QString& heading);

// The same as a PDF file, written whole or not at all; the reason when it fails.
std::optional<QString> saveTablePdf(const ResultsTable& table, const QString& heading,
                                    const QString& path);

} // namespace zorvat
