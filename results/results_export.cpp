// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_export.h"

#include "journal_reader.h"
#include "results_table.h"
#include "save_file.h"
#include "table_csv.h"
#include "table_pdf.h"
#include "table_xlsx.h"

namespace zorvat {

// Compares without regard to case, so "XLSX" and "Pdf" match too; any other name, an empty one
// included, gives nullopt.
std::optional<ExportFormat> exportFormatNamed(const QString& name) {
    const QString n = name.toLower();
    if (n == u"csv")
        return ExportFormat::Csv;
    if (n == u"xlsx")
        return ExportFormat::Xlsx;
    if (n == u"pdf")
        return ExportFormat::Pdf;
    return std::nullopt;
}

// Reads everything anew from the journal in folder with its own reader, so it depends on no state
// the window holds; the window's row order comes in through order.
std::optional<QString> exportSession(const QString& folder, qint64 session, ExportFormat format,
                                     const QString& path, const std::vector<int>& order) {
    JournalReader reader(folder);
    const std::optional<std::vector<SessionInfo>> sessions = reader.sessions();
    if (!sessions)
        return reader.problem();
    // The session must be among those the journal lists: its record supplies the sheet name and
    // the PDF heading.
    const auto info = std::find_if(sessions->begin(), sessions->end(),
                                   [session](const SessionInfo& s) { return s.number == session; });
    if (info == sessions->end())
        return QStringLiteral("relace %1 v deníku není").arg(session);
    const std::optional<std::vector<ResultRow>> rows = reader.results(session);
    if (!rows)
        return reader.problem();
    ResultsTable table = resultsTable(*rows);
    // Applies the view's order only when it covers every row exactly once; otherwise the list's
    // order stays.
    orderRows(table, order);
    switch (format) {
    case ExportFormat::Csv:
        return saveFile(path, tableCsv(table));
    case ExportFormat::Xlsx:
        return saveTableXlsx(table, sheetName(*info), path);
    case ExportFormat::Pdf:
        return saveTablePdf(table, sessionHeading(*info), path);
    }
    return std::nullopt;
}

} // namespace zorvat
