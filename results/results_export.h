// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace zorvat {

enum class ExportFormat { Csv, Xlsx, Pdf };

// The format a name stands for ("csv", "xlsx", "pdf"), or a file's suffix.
std::optional<ExportFormat> exportFormatNamed(const QString& name);

// A session's results for people, read from the journal in folder and written to path in the
// format; the reason in the system's words when reading or writing fails. Reads and writes
// files: called on the journal's thread in the program. PDF needs a QGuiApplication.
// order: the rows as a view shows them (see orderRows); empty for the list's order.
std::optional<QString> exportSession(const QString& folder, qint64 session, ExportFormat format,
                                     const QString& path, const std::vector<int>& order = {});

} // namespace zorvat
