// SPDX-License-Identifier: GPL-3.0-or-later
// The exported files read by a real spreadsheet: LibreOffice converts the CSV and the XLSX of a
// real journal to flat ODS, whose cells say what Calc took them for.
#include "qt_printers.h"
#include "results_export.h"
#include "results_table.h"
#include "sample_journal.h"
#include "table_csv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

using namespace zorvat;
using namespace zorvat::test;

namespace {

// A cell as Calc holds it: its type, its value (number, date or time) and its text.
struct CalcCell {
    QString type, value, text;
};
using CalcSheet = std::vector<std::vector<CalcCell>>;

CalcSheet readFlatOds(const QString& path) {
    QFile file(path);
    CalcSheet sheet;
    if (!file.open(QIODevice::ReadOnly))
        return sheet;
    QXmlStreamReader xml(&file);
    CalcCell cell;
    int repeat = 1;
    QStringList paragraphs;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"table-row") {
            sheet.emplace_back();
        } else if (xml.isStartElement() && xml.name() == u"table-cell") {
            const QXmlStreamAttributes a = xml.attributes();
            cell = {a.value(QLatin1String("office:value-type")).toString(), {}, {}};
            for (const char* v : {"office:value", "office:date-value", "office:time-value"})
                if (a.hasAttribute(QLatin1String(v)))
                    cell.value = a.value(QLatin1String(v)).toString();
            const auto repeated = a.value(QLatin1String("table:number-columns-repeated"));
            repeat = repeated.isEmpty() ? 1 : std::min(repeated.toInt(), 64);
            paragraphs.clear();
        } else if (xml.isStartElement() && xml.name() == u"p") {
            paragraphs << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement() && xml.name() == u"table-cell") {
            cell.text = paragraphs.join(u'\n');
            for (int i = 0; i < repeat; ++i)
                sheet.back().push_back(cell);
        }
    }
    return sheet;
}

// LibreOffice converts the files to flat ODS beside them, with a profile of its own; CSV is
// read as a Czech spreadsheet reads it (semicolons, UTF-8, Czech locale).
bool convertWithLibreOffice(const QTemporaryDir& dir, const QStringList& files, bool csv) {
    QStringList args{QStringLiteral("-env:UserInstallation=file://") + dir.filePath(u"profile"_qs),
                     QStringLiteral("--headless"),
                     QStringLiteral("--convert-to"),
                     QStringLiteral("fods"),
                     QStringLiteral("--outdir"),
                     dir.filePath(u"ods"_qs)};
    if (csv)
        args << QStringLiteral("--infilter=CSV:59,34,76,1,,1029");
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"), args + files);
    return soffice.waitForFinished(120000) && soffice.exitCode() == 0;
}

class SpreadsheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One session of each edition: hundredths in the first, thousandths in the second.
        for (const bool thousandths : {false, true})
            journalSession(folder(), thousandths ? u"q"_qs : u"d"_qs, mixedResults(thousandths));
    }
    QString folder() const { return dir_.filePath(u"data"_qs); }
    QTemporaryDir dir_;
};

double secondsValue(const TableCell& cell) {
    return double(std::get<Seconds>(cell).thousandths) / 1000.0;
}

// Every cell of the table as Calc read it: times and order numbers as numbers equal to the
// results' times, dates as dates, start times as times, texts whole (CSV: made inert).
void expectSheetHolds(const CalcSheet& sheet, const ResultsTable& table, bool csv,
                      const std::string& what) {
    ASSERT_GE(sheet.size(), table.rows.size() + 1) << what;
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        EXPECT_EQ(sheet[0].at(c).text, table.columns[c].title) << what;
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const TableCell& cell = table.rows[r][c];
            const CalcCell& got = sheet[r + 1].at(c);
            const std::string where = what + " row " + std::to_string(r + 1) + " column " +
                                      table.columns[c].title.toStdString();
            if (std::holds_alternative<Seconds>(cell)) {
                EXPECT_EQ(got.type, u"float") << where;
                EXPECT_NEAR(got.value.toDouble(), secondsValue(cell), 1e-9) << where;
                // The cell shows the day's decimals.
                if (!csv) {
                    EXPECT_EQ(QString(got.text).replace(u'.', u','), shownText(cell)) << where;
                }
            } else if (const qint64* n = std::get_if<qint64>(&cell)) {
                EXPECT_EQ(got.type, u"float") << where;
                EXPECT_EQ(got.value.toLongLong(), *n) << where;
            } else if (const QDate* d = std::get_if<QDate>(&cell)) {
                EXPECT_EQ(got.type, u"date") << where;
                EXPECT_TRUE(got.value.startsWith(d->toString(Qt::ISODate))) << where;
            } else if (const QTime* t = std::get_if<QTime>(&cell)) {
                EXPECT_EQ(got.type, u"time") << where;
                EXPECT_TRUE(got.value.startsWith(t->toString(u"'PT'HH'H'mm'M'ss"_qs)))
                    << where << " " << got.value.toStdString();
            } else if (const QString* s = std::get_if<QString>(&cell)) {
                if (s->isEmpty())
                    continue;
                EXPECT_EQ(got.type, u"string") << where;
                EXPECT_EQ(got.text, csv ? inertText(*s) : *s) << where;
            }
        }
}

TEST_F(SpreadsheetTest, LibreOfficeReadsNumbersDatesTimesAndWholeTexts) {
    // relace1-csv.csv, relace1-xlsx.xlsx, ...: each converts to a flat ODS of its own name.
    const auto base = [](qint64 session, const char* suffix) {
        return QStringLiteral("relace%1-%2").arg(session).arg(QLatin1String(suffix));
    };
    QStringList csvFiles, xlsxFiles;
    for (const qint64 session : {1, 2})
        for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
            const char* suffix = format == ExportFormat::Csv ? "csv" : "xlsx";
            const QString file =
                dir_.filePath(base(session, suffix) + u'.' + QLatin1String(suffix));
            ASSERT_EQ(exportSession(folder(), session, format, file), std::nullopt);
            (format == ExportFormat::Csv ? csvFiles : xlsxFiles) << file;
        }
    ASSERT_TRUE(convertWithLibreOffice(dir_, csvFiles, true));
    ASSERT_TRUE(convertWithLibreOffice(dir_, xlsxFiles, false));

    JournalReader reader(folder());
    for (const qint64 session : {1, 2}) {
        const ResultsTable table = resultsTable(reader.results(session).value());
        ASSERT_EQ(table.rows.size(), mixedResults(false).size());
        for (const char* suffix : {"csv", "xlsx"}) {
            const CalcSheet sheet =
                readFlatOds(dir_.filePath(u"ods/"_qs + base(session, suffix) + u".fods"_qs));
            expectSheetHolds(sheet, table, QLatin1String(suffix) == u"csv",
                             std::string(suffix) + " of session " + std::to_string(session));
        }
    }
}

} // namespace

namespace {

// Each file is written whole or not at all, and gets the permissions any new file gets.
TEST_F(SpreadsheetTest, FilesAreWholeOrAbsentWithOrdinaryPermissions) {
    for (const char* suffix : {"csv", "xlsx", "pdf"}) {
        const ExportFormat format = *exportFormatNamed(QLatin1String(suffix));
        const QString missing = dir_.filePath(u"missing/vysledky."_qs + QLatin1String(suffix));
        EXPECT_NE(exportSession(folder(), 1, format, missing), std::nullopt) << suffix;
        EXPECT_FALSE(QFileInfo::exists(dir_.filePath(u"missing"_qs))) << suffix;

        const QString file = dir_.filePath(u"vysledky."_qs + QLatin1String(suffix));
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ASSERT_EQ(exportSession(folder(), 1, format, file), std::nullopt) << suffix;
        EXPECT_NE(QFileInfo(file).size(), 3) << suffix;
        EXPECT_EQ(QFileInfo(file).permissions(),
                  QFileInfo(dir_.filePath(u"vysledky.csv"_qs)).permissions())
            << suffix;
        EXPECT_EQ(QDir(dir_.path()).entryList({u"vysledky.*"_qs}).size(),
                  qsizetype(QLatin1String(suffix) == u"csv"    ? 1
                            : QLatin1String(suffix) == u"xlsx" ? 2
                                                               : 3))
            << "no part left beside " << suffix;
    }
}

} // namespace
