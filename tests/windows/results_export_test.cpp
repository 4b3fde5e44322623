// SPDX-License-Identifier: GPL-3.0-or-later
// The results files of a real journal, written by the Windows build: CSV byte for byte as the
// table gives it, XLSX as a whole workbook, both under names with diacritics.
#include "journal.h"
#include "qt_printers.h"
#include "results_export.h"
#include "results_table.h"
#include "table_csv.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvat;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ResultsExport, CsvAndXlsxOfARealJournal) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    {
        Journal journal(data);
        const QDateTime start(QDate(2026, 12, 12), QTime(9, 0), Qt::OffsetFromUTC, 3600);
        journal.beginSession(start, QStringLiteral("d"), QStringLiteral("test"));
        journal.attemptStarted(start.addSecs(60), 60000, QStringLiteral("Žďár; =B"));
        journal.resultsAdded({JournalEntry{QStringLiteral("12,34L 13,00"), std::nullopt}},
                             {QStringLiteral("Žďár; =B"), QStringLiteral("Jeden útok"), 2});
        journal.endSession(start.addSecs(120));
    }
    const QString csv = dir.filePath(QStringLiteral("výsledky.csv"));
    ASSERT_EQ(exportSession(data, 1, ExportFormat::Csv, csv), std::nullopt);
    JournalReader reader(data);
    EXPECT_EQ(contents(csv), tableCsv(resultsTable(reader.results(1).value())));
    EXPECT_TRUE(contents(csv).contains(
        QStringLiteral(";\"Žďár; =B\";Jeden útok;12,34;13,00;13,00\r\n").toUtf8()));

    const QString xlsx = dir.filePath(QStringLiteral("výsledky.xlsx"));
    ASSERT_EQ(exportSession(data, 1, ExportFormat::Xlsx, xlsx), std::nullopt);
    const QByteArray book = contents(xlsx);
    EXPECT_TRUE(book.startsWith("PK\x03\x04"));
    // The zip's central directory names the sheet and the shared texts.
    EXPECT_TRUE(book.contains("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(book.contains("xl/sharedStrings.xml"));
}

} // namespace
