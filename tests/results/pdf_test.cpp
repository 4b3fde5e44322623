// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF of a session's results read back by pdftotext: pages, heading, page numbers, rows.
#include "qt_printers.h"
#include "results_export.h"
#include "sample_journal.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvat;
using namespace zorvat::test;

namespace {

// Waits up to a minute; a tool that fails to start, times out or exits non-zero gives an empty
// string, otherwise its stdout as UTF-8.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the "Pages:" line of pdfinfo's report; -1 when it is missing, which also covers a failed
// pdfinfo since run then returns empty text.
int pageCount(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(u"pdfinfo"_qs, {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The same page as first and last extracts just that page; -layout keeps each row's cells on one
// line and "-" sends the text to stdout.
QString pageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return run(u"pdftotext"_qs, {u"-f"_qs, n, u"-l"_qs, n, u"-layout"_qs, pdf, u"-"_qs});
}

// The heading expected on every page of the sample session: date, edition and session start,
// joined by en dashes.
const QString kHeading = QStringLiteral("Výsledky 12. 12. 2026 – edice s rozdílem mezičasů – "
                                        "relace 1 od 09:00");

// The sample results plus the first four of a second copy must fit on a single page, numbered as
// page 1 of 1.
TEST(ResultsPdf, OnePageHoldsADozenWithEveryTeamAndTime) {
    QTemporaryDir dir;
    std::vector<SampleResult> results = mixedResults(false);
    const std::vector<SampleResult> more = mixedResults(false);
    results.insert(results.end(), more.begin(), more.begin() + 4);
    journalSession(dir.filePath(u"data"_qs), u"d"_qs, results);
    const QString pdf = dir.filePath(u"vysledky.pdf"_qs);
    ASSERT_EQ(exportSession(dir.filePath(u"data"_qs), 1, ExportFormat::Pdf, pdf), std::nullopt);
    ASSERT_EQ(pageCount(pdf), 1);
    const QString text = pageText(pdf, 1);
    EXPECT_TRUE(text.contains(kHeading)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Strana 1 z 1"_qs)) << text.toStdString();
    // A team name with a line break is expected as one line in the extracted text, the break read
    // back as a space.
    for (const QString& team : awkwardTeams())
        EXPECT_TRUE(text.contains(QString(team).replace(u'\n', u' '))) << team.toStdString();
    // Times of every size and both kinds of column title must be on the page.
    for (const char* time : {"13,00", "23,88", "118,07", "9,87", "Výsledný čas", "Mezičas 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(time))) << time;
}

// A long day runs over pages: each with the heading and its number, the rows in order, each
// once.
TEST(ResultsPdf, ALongDayRunsOverNumberedPagesInOrder) {
    QTemporaryDir dir;
    std::vector<SampleResult> results;
    // Each result gets a track 1 to 4, whole seconds 15 to 34 and two-digit hundredths from i, so
    // i = 7 gives "4 22,07"; the team number is zero-padded to three digits so the pattern below
    // matches every team, from "Tým 001" to "Tým 150".
    for (int i = 1; i <= 150; ++i)
        results.push_back({QStringLiteral("%1 %2,%3")
                               .arg(i % 4 + 1)
                               .arg(15 + i % 20)
                               .arg(i % 100, 2, 10, QLatin1Char('0')),
                           {QStringLiteral("Tým %1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("Čtyři dráhy"), 2},
                           {}});
    journalSession(dir.filePath(u"data"_qs), u"d"_qs, results);
    const QString pdf = dir.filePath(u"vysledky.pdf"_qs);
    ASSERT_EQ(exportSession(dir.filePath(u"data"_qs), 1, ExportFormat::Pdf, pdf), std::nullopt);
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 2);
    const QRegularExpression team(QStringLiteral("Tým (\\d{3})"));
    std::vector<int> seen;
    int firstPageRows = 0;
    // Every page must carry the heading and "Strana p z N"; teams are gathered in page order so
    // the check below sees the whole sequence across page breaks.
    for (int page = 1; page <= pages; ++page) {
        const QString text = pageText(pdf, page);
        EXPECT_TRUE(text.contains(kHeading)) << "page " << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Strana %1 z %2").arg(page).arg(pages)))
            << "page " << page;
        for (auto m = team.globalMatch(text); m.hasNext();)
            seen.push_back(m.next().captured(1).toInt());
        // The teams counted after page 1 give the rows a full page holds.
        if (page == 1)
            firstPageRows = int(seen.size());
    }
    std::vector<int> expected(150);
    std::iota(expected.begin(), expected.end(), 1);
    // Equality with 1 to 150 means no row was dropped, repeated or moved at a page break; the page
    // count is then a ceiling division, e.g. 40 rows on a page give (150 + 39) / 40 = 4 pages.
    EXPECT_EQ(seen, expected);
    // Full pages but the last.
    EXPECT_EQ(pages, (150 + firstPageRows - 1) / firstPageRows);
}

} // namespace
