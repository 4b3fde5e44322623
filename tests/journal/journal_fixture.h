// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal.h"
#include "journal_reader.h"
#include "qt_printers.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace zorvat::test {

// A moment of the competition day, with its offset, as the clock interface gives it.
inline QDateTime at(int hour, int minute, int second, int ms = 0) {
    // Every moment falls on the same day at an offset of 7200 seconds, which prints as +02:00. The
    // milliseconds default to zero, so at(9, 58, 1) reads back as 09:58:01.000.
    return QDateTime(QDate(2024, 5, 12), QTime(hour, minute, second, ms), Qt::OffsetFromUTC, 7200);
}

// The numbers start with 0 and end with the pair of 2 and the second time, so the two times sit in
// different fields of ResultNumbers.
inline JournalEntry attackEntry(const QString& text, qint32 l1491, qint32 l1492) {
    return {text, ResultNumbers{0, l1491, std::pair{2, l1492}}};
}

// The first number is the track plus 5, so track 1 is stored as 6, with no pair. The schema test
// expects this same shape, {6, 2345}, from an old file.
inline JournalEntry trackEntry(const QString& text, qint32 track, qint32 time) {
    return {text, ResultNumbers{track + 5, time, std::nullopt}};
}

inline std::vector<QString> textsOf(const std::vector<RestoredResult>& restored) {
    std::vector<QString> texts;
    for (const RestoredResult& r : restored)
        texts.push_back(r.text);
    return texts;
}

// What the journal reported, and a monotonic clock the test moves by hand.
struct JournalWatch final : Journal::Listener {
    qint64 nowMs = 0;
    QStringList problems;
    QStringList refusals;
    int recoveries = 0;
    Listeners<Journal::Listener>::Subscription subscription;

    // The journal reads nowMs through this lambda, so a test moves time by assigning the field.
    // The lambda holds this, so the watch must outlive any journal given the clock.
    Journal::MonotonicClock clock() {
        return [this] { return nowMs; };
    }
    void attach(Journal& journal) { subscription = journal.subscribe(*this); }
    void problem(const QString& words) override { problems << words; }
    void restoreRefused(const QString& why) override { refusals << why; }
    void recovered() override { ++recoveries; }
};

// A data folder of its own for each test.
class JournalTest : public ::testing::Test {
protected:
    QString folder() const { return dir_.path() + QStringLiteral("/data"); }
    QString filePath() const { return folder() + QStringLiteral("/journal.sqlite"); }

    // Each call opens a fresh reader. If reading fails, the expectation fails with the reader's
    // problem and an empty list comes back, so the test goes on.
    std::vector<SessionInfo> sessions() const {
        JournalReader reader(folder());
        auto sessions = reader.sessions();
        EXPECT_TRUE(sessions) << reader.problem().toStdString();
        return sessions.value_or(std::vector<SessionInfo>());
    }
    std::vector<QString> liveTexts(qint64 session) const {
        JournalReader reader(folder());
        std::vector<QString> texts;
        const auto rows = reader.results(session);
        EXPECT_TRUE(rows) << reader.problem().toStdString();
        for (const ResultRow& row : rows.value_or(std::vector<ResultRow>()))
            texts.push_back(row.entry.text);
        return texts;
    }
    // The scratch folder, apart from the data folder.
    QString scratch(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace zorvat::test
