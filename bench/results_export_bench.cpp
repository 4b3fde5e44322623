// SPDX-License-Identifier: GPL-3.0-or-later
// A day of 1,000 attempts exported from a real journal in /tmp to each format, as the results
// window and zorvat-journal do it (reading the journal included): median and p99 of repeated
// runs.
#include "journal.h"
#include "results_export.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zorvat;

namespace {

// With 21 runs the median is a single run, at index 10.
constexpr int kAttempts = 1000;
constexpr int kRuns = 21;

// Mixed courses with splits, a team each, as a long competition day leaves them.
void journalDay(const QString& folder) {
    Journal journal(folder);
    // A fixed date with a +1 h offset makes the journal the same on every run of the bench.
    const QDateTime morning(QDate(2026, 12, 12), QTime(8, 0), Qt::OffsetFromUTC, 3600);
    journal.beginSession(morning, QStringLiteral("d"), QStringLiteral("bench"));
    for (int i = 0; i < kAttempts; ++i) {
        const QString team = QStringLiteral("SDH Tým %1").arg(i);
        // Attempts are 40 s apart on both clocks: attempt 3 starts at 08:02:00 with 120000 ms.
        journal.attemptStarted(morning.addSecs(i * 40), qint64(i) * 40000, team);
        journal.split(1, 1000 + i,
                      QStringLiteral("%1,%2").arg(10 + i % 5).arg(i % 100, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Savice"));
        const QString time =
            QStringLiteral("%1,%2").arg(15 + i % 30).arg(i % 100, 2, 10, QLatin1Char('0'));
        // Even attempts get a one-attack text, odd ones a lane and time. For example i = 2 gives
        // "17,02L 52,00" and i = 3 gives "4 18,03".
        const bool attack = i % 2 == 0;
        journal.resultsAdded(
            {JournalEntry{attack ? time + QStringLiteral("L ") +
                                       QStringLiteral("%1,00").arg(50 + i % 9)
                                 : QStringLiteral("%1 ").arg(1 + i % 4) + time,
                          std::nullopt}},
            {team, attack ? QStringLiteral("Jeden útok") : QStringLiteral("Čtyři dráhy"), 2});
    }
    journal.endSession(morning.addSecs(kAttempts * 40));
}

} // namespace

int main(int argc, char** argv) {
    // An existing platform setting is kept, for example to run against a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir(QStringLiteral("/tmp/results-export-bench-XXXXXX"));
    journalDay(dir.filePath(QStringLiteral("data")));
    std::printf("%d attempts, %d runs per format\n", kAttempts, kRuns);
    for (const char* name : {"csv", "xlsx", "pdf"}) {
        const ExportFormat format = *exportFormatNamed(QLatin1String(name));
        const QString file = dir.filePath(QStringLiteral("vysledky.") + QLatin1String(name));
        std::vector<double> ms;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer clock;
            clock.start();
            // The journal is read anew on every run, and any failed export stops the bench with 1.
            if (const auto why =
                    exportSession(dir.filePath(QStringLiteral("data")), 1, format, file)) {
                std::fprintf(stderr, "%s: %s\n", name, qPrintable(*why));
                return 1;
            }
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        // Index min(20, int(0.99 × 21) = 20) is 20, so with 21 runs the p99 is the slowest run.
        const double p99 = ms[std::min(ms.size() - 1, std::size_t(0.99 * double(ms.size())))];
        std::printf("%-5s median %8.1f ms   p99 %8.1f ms   file %7lld bytes\n", name,
                    ms[ms.size() / 2], p99, QFileInfo(file).size());
    }
    return 0;
}
