// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

namespace zorvat::test {

// A result as the program journals it: its entry, who ran, the splits its attempt took.
struct SampleResult {
    QString text;
    AttemptFacts facts;
    std::vector<std::pair<QString, QString>> splits; // text, caption for rows 1, 2, ...
};

inline QDateTime sampleTime(int minutes) {
    return QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0), Qt::OffsetFromUTC, 3600)
        .addSecs(qint64(minutes) * 60 + 5);
}

// One session of the given edition in a real journal in folder, one attempt per result,
// started a minute apart.
inline void journalSession(const QString& folder, const QString& edition,
                           const std::vector<SampleResult>& results) {
    Journal journal(folder);
    journal.beginSession(sampleTime(0), edition, QStringLiteral("0.3.0"));
    int minute = 1;
    for (const SampleResult& r : results) {
        journal.attemptStarted(sampleTime(minute), minute * 60000, r.facts.team);
        int splitRow = 1;
        for (const auto& [text, caption] : r.splits)
            journal.split(splitRow++, 0, text, caption);
        journal.resultsAdded({JournalEntry{r.text, std::nullopt}}, r.facts);
        ++minute;
    }
    journal.endSession(sampleTime(minute));
}

// Team names that a spreadsheet or a file format could take apart.
inline QStringList awkwardTeams() {
    return {QStringLiteral("SDH Lhota; B"), QStringLiteral("\"Béčko\""),
            QStringLiteral("dva\nřádky"),   QStringLiteral("Žďár nad Sázavou"),
            QStringLiteral("=1+2"),         QStringLiteral("+420 123"),
            QStringLiteral("-5"),           QStringLiteral("@SUM(A1)")};
}

// Mixed courses of both kinds with those names, in the edition's precision.
inline std::vector<SampleResult> mixedResults(bool thousandths) {
    const QStringList teams = awkwardTeams();
    const auto t = [thousandths](const char* hundredths, const char* withThousandths) {
        return QString::fromUtf8(thousandths ? withThousandths : hundredths);
    };
    const int d = thousandths ? 3 : 2;
    return {
        {t("12,34L 13,00", "12,345L 13,001"),
         {teams[0], QStringLiteral("Jeden útok"), d},
         {{t("5,00", "5,000"), QStringLiteral("Savice")}}},
        {t("14,96P 23,88", "14,961P 23,882"), {teams[1], QStringLiteral("Dva útoky"), d}, {}},
        {t("1 20,05", "1 20,051"),
         {teams[2], QStringLiteral("Dvě dráhy"), d},
         {{t("7,10", "7,100"), QString()}}},
        {t("2 19,99", "2 19,999"), {teams[3], QStringLiteral("Dvě dráhy"), d}, {}},
        {t("3 31,50", "3 31,501"), {teams[4], QStringLiteral("Tři dráhy"), d}, {}},
        {t("4 118,07", "4 118,070"), {teams[5], QStringLiteral("Čtyři dráhy"), d}, {}},
        {t("10,00P 11,11", "10,000P 11,111"), {teams[6], QStringLiteral("Jeden útok"), d}, {}},
        {t("1 9,87", "1 9,870"), {teams[7], QStringLiteral("Jedna dráha"), d}, {}},
    };
}

} // namespace zorvat::test
