// SPDX-License-Identifier: GPL-3.0-or-later
// Sessions written and read back through real SQLite files, and the restore after a crash.
#include "child_process.h"
#include "journal_file.h"
#include "journal_fixture.h"
#include "sqlite.h"

#include <sqlite3.h>

using namespace zorvat;
using namespace zorvat::test;

namespace {

using JournalSessionTest = JournalTest;

// Stamps every byte of one read with the same monotonic time, and gives it a wall time that is a
// fixed base plus that time. So burst({0x55, 0xAB}, 1000) yields two bytes, both at 1000 ms.
std::vector<StampedByte> burst(std::vector<std::uint8_t> values, qint64 monotonicMs) {
    std::vector<StampedByte> bytes;
    for (std::uint8_t value : values)
        bytes.push_back({value, monotonicMs, 1'715'500'000'000 + monotonicMs});
    return bytes;
}

// Records one full session, then checks it back three ways: through sessions(), through results()
// and deviceBytes(), and through the raw events table.
TEST_F(JournalSessionTest, ReadsBackWhatARunRecorded) {
    const std::vector<StampedByte> start = burst({0x55, 0xAB}, 1000);
    const std::vector<StampedByte> final = burst({0xBA, 0x00, 0x14, 0x96, 0x00}, 31000);
    {
        Journal journal(folder());
        EXPECT_TRUE(
            journal.beginSession(at(9, 58, 1), QStringLiteral("d"), QStringLiteral("0.1")).empty());
        journal.recordBytes(start);
        // Everything logged from here until the next attemptStarted belongs to attempt 1, which is
        // why all four events below carry attempt 1.
        journal.attemptStarted(at(10, 0, 0, 123), 1000);
        journal.split(1, 1234, QStringLiteral("12,34"), QStringLiteral("Kadeř"));
        journal.split(2, 1520, QStringLiteral("15,20"), QStringLiteral("Rozdělovač"));
        journal.recordBytes(final);
        EXPECT_TRUE(journal.resultsAdded({attackEntry(QStringLiteral("14,96L 23,88"), 1496, 2388),
                                          JournalEntry{QStringLiteral("P 12,34"), std::nullopt}}));
        // A reset is logged without a time, so its at column is null and the query below shows it
        // as '-'.
        journal.reset();
        journal.linkLost(at(10, 1, 0));
        journal.linkRestored(at(10, 1, 5, 250));
        // The drop count goes into the event's kind, which reads "bytes dropped: 5904".
        journal.bytesDropped(5904, at(10, 2, 0));
        journal.attemptStarted(at(10, 5, 0, 7), 301000);
        journal.split(1, 999, QStringLiteral("9,99"), QString());
        // The two entries from the first attempt plus this one make the three live results checked
        // below.
        EXPECT_TRUE(journal.resultsAdded({trackEntry(QStringLiteral("1 23,45"), 1, 2345)}));
        journal.endSession(at(17, 2, 44));
    }

    const std::vector<SessionInfo> all = sessions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].number, 1);
    EXPECT_EQ(all[0].started.toString(Qt::ISODateWithMs),
              QStringLiteral("2024-05-12T09:58:01.000+02:00"));
    ASSERT_TRUE(all[0].ended);
    EXPECT_EQ(*all[0].ended, at(17, 2, 44));
    EXPECT_EQ(all[0].edition, QStringLiteral("d"));
    EXPECT_EQ(all[0].version, QStringLiteral("0.1"));
    EXPECT_EQ(all[0].liveResults, 3);

    JournalReader reader(folder());
    const auto rows = reader.results(1);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    // Only boards 1 and 2 got a split in the first attempt, so splits[2] and splits[3] stay empty.
    const ResultRow& first = (*rows)[0];
    EXPECT_EQ(first.attemptStarted.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss,zzz")),
              QStringLiteral("12.05.2024 10:00:00,123"));
    EXPECT_EQ(first.entry, attackEntry(QStringLiteral("14,96L 23,88"), 1496, 2388));
    EXPECT_EQ(first.splits[0], (SplitCell{QStringLiteral("12,34"), QStringLiteral("Kadeř")}));
    EXPECT_EQ(first.splits[1], (SplitCell{QStringLiteral("15,20"), QStringLiteral("Rozdělovač")}));
    EXPECT_FALSE(first.splits[2]);
    EXPECT_FALSE(first.splits[3]);
    // An entry with no numbers still takes the start of the attempt it was added in.
    EXPECT_EQ((*rows)[1].entry, (JournalEntry{QStringLiteral("P 12,34"), std::nullopt}));
    EXPECT_EQ((*rows)[1].attemptStarted, at(10, 0, 0, 123));
    EXPECT_EQ((*rows)[2].entry, trackEntry(QStringLiteral("1 23,45"), 1, 2345));
    EXPECT_EQ((*rows)[2].attemptStarted, at(10, 5, 0, 7));
    EXPECT_EQ((*rows)[2].splits[0], (SplitCell{QStringLiteral("9,99"), QString()}));

    // deviceBytes gives back every byte of the session in record order, with the two bursts
    // joined.
    std::vector<StampedByte> recorded = start;
    recorded.insert(recorded.end(), final.begin(), final.end());
    EXPECT_EQ(reader.deviceBytes(1), recorded);

    SqliteProblem problem;
    const auto db = openJournalForReading(folder(), problem);
    ASSERT_TRUE(db);
    // Reads the table directly. coalesce turns a null time into '-', so every row forms one string
    // of kind, time and attempt.
    SqliteStatement* events = db->query(
        "SELECT kind, coalesce(at, '-'), attempt FROM events WHERE session = 1 ORDER BY id");
    ASSERT_TRUE(events);
    QStringList seen;
    while (events->next())
        seen << events->text(0) + u' ' + events->text(1) + u' ' + events->text(2);
    EXPECT_TRUE(db->finish(*events));
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("reset - 1"),
                           QStringLiteral("link lost 2024-05-12T10:01:00.000+02:00 1"),
                           QStringLiteral("link restored 2024-05-12T10:01:05.250+02:00 1"),
                           QStringLiteral("bytes dropped: 5904 2024-05-12T10:02:00.000+02:00 1")}));
}

// One read off the line is one row. A journal from before, with a row per byte and no table of
// reads, still gives its bytes back.
TEST_F(JournalSessionTest, DeviceBytesAreARowPerReadAndOldJournalsStillRead) {
    // The two recordBytes calls must leave two rows in device_chunks, one per read, not one per
    // byte.
    const std::vector<StampedByte> start = burst({0x55, 0xAB}, 1000);
    const std::vector<StampedByte> final = burst({0xBA, 0x00, 0x14, 0x96, 0x00}, 31000);
    std::vector<StampedByte> recorded = start;
    recorded.insert(recorded.end(), final.begin(), final.end());
    {
        Journal journal(folder());
        journal.beginSession(at(9, 58, 1), QStringLiteral("d"), QStringLiteral("0.2"));
        journal.recordBytes(start);
        journal.recordBytes(final);
        journal.endSession(at(10, 0, 0));
    }
    EXPECT_EQ(JournalReader(folder()).deviceBytes(1), recorded);
    SqliteProblem problem;
    {
        const auto db = SqliteConnection::open(filePath(), false, problem);
        ASSERT_TRUE(db) << problem.words.toStdString();
        SqliteStatement* rows = db->query("SELECT count(*) FROM device_chunks");
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->integer(0), 2);
        EXPECT_TRUE(db->finish(*rows));
        // Turns the file into the older layout: the chunk table goes and each byte becomes its own
        // device_bytes row, with seq counting from 1. The insert relies on that table still being
        // in the file.
        ASSERT_TRUE(db->exec("DROP TABLE device_chunks"));
        for (std::size_t i = 0; i < recorded.size(); ++i)
            ASSERT_TRUE(db->run("INSERT INTO device_bytes(session, seq, value, monotonic_ms, "
                                "wall_ms) VALUES(1, ?, ?, ?, ?)",
                                qint64(i + 1), qint64(recorded[i].value), recorded[i].monotonicMs,
                                recorded[i].wallMs));
    }
    // A reader opened after the change must fall back to the per-byte rows and give back the same
    // seven bytes.
    JournalReader old(folder());
    EXPECT_EQ(old.deviceBytes(1), recorded) << old.problem().toStdString();
}

// What a run leaves behind, by a crash or a clean close, and what the next start gets back.
struct RestoreCase {
    const char* name;
    std::vector<int> deletions; // list indices, in order
    bool cleanEnd;
    std::vector<QString> restored;
};

class JournalRestoreTest : public JournalTest, public ::testing::WithParamInterface<RestoreCase> {};

// The first attempt adds two attack entries at once and the second adds one track entry, so after
// both the live list has three items, at indices 0 to 2.
const std::vector<JournalEntry> kFirstAttempt{
    attackEntry(QStringLiteral("10,00L 11,00"), 1000, 1100),
    attackEntry(QStringLiteral("12,00P 13,00"), 1200, 1300)};
const std::vector<JournalEntry> kSecondAttempt{trackEntry(QStringLiteral("1 14,00"), 1, 1400)};

TEST_P(JournalRestoreTest, NextStartGetsTheLiveListOfAnUnfinishedSession) {
    const RestoreCase& c = GetParam();
    inKilledProcess([&] {
        Journal journal(folder());
        journal.beginSession(at(9, 0, 0), QStringLiteral("q"), QStringLiteral("0.1"));
        journal.attemptStarted(at(9, 10, 0, 500), 600000);
        journal.resultsAdded(kFirstAttempt);
        journal.attemptStarted(at(9, 20, 0), 1200000);
        journal.resultsAdded(kSecondAttempt);
        // Deletions apply one after another to the current list, so {0, 0} removes the first entry
        // and then the entry that moved into its place.
        for (int index : c.deletions)
            journal.resultDeleted(index);
        // After endSession, the next start restores nothing, whatever was deleted before.
        if (c.cleanEnd)
            journal.endSession(at(12, 0, 0));
    });

    // The restart is session 2, where the restored copies become the live list.
    Journal journal(folder());
    EXPECT_EQ(
        textsOf(journal.beginSession(at(13, 0, 0), QStringLiteral("q"), QStringLiteral("0.1"))),
        c.restored);
    // The copies are the new session's list, still with their attempts.
    EXPECT_EQ(liveTexts(2), c.restored);
    JournalReader reader(folder());
    const auto rows = reader.results(2);
    ASSERT_TRUE(rows);
    for (const ResultRow& row : *rows) {
        // A row is told apart by its entry: only the track entry came from the second attempt.
        // Every other copy must keep the first attempt's start, 9:10:00.500.
        const bool fromSecond = row.entry == kSecondAttempt.front();
        EXPECT_EQ(row.attemptStarted, fromSecond ? at(9, 20, 0) : at(9, 10, 0, 500));
    }
}

// Traced on the list of three: {1} drops "12,00P 13,00", {0, 0} leaves only "1 14,00", and {3, -1}
// names no index inside the list, so all three come back.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalRestoreTest,
    ::testing::Values(RestoreCase{"killed",
                                  {},
                                  false,
                                  {QStringLiteral("10,00L 11,00"), QStringLiteral("12,00P 13,00"),
                                   QStringLiteral("1 14,00")}},
                      RestoreCase{"killed_after_deleting_the_middle",
                                  {1},
                                  false,
                                  {QStringLiteral("10,00L 11,00"), QStringLiteral("1 14,00")}},
                      RestoreCase{"killed_after_deleting_the_first_twice",
                                  {0, 0},
                                  false,
                                  {QStringLiteral("1 14,00")}},
                      RestoreCase{"killed_after_deleting_beyond_the_list",
                                  {3, -1},
                                  false,
                                  {QStringLiteral("10,00L 11,00"), QStringLiteral("12,00P 13,00"),
                                   QStringLiteral("1 14,00")}},
                      RestoreCase{"closed_cleanly", {}, true, {}},
                      RestoreCase{"closed_cleanly_after_deleting", {0}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each restored entry brings the board rows its own attempt filled (a row taken twice shows its
// latest time), also from the copies a second crash restores again.
TEST_F(JournalSessionTest, RestoredEntriesComeWithTheirAttemptsSplits) {
    // Wraps a filled board cell in the optional that AttemptSplits holds.
    const auto split = [](const char* text, const char* caption) {
        return std::optional<SplitCell>(
            SplitCell{QString::fromUtf8(text), QString::fromUtf8(caption)});
    };
    inKilledProcess([&] {
        Journal journal(folder());
        journal.beginSession(at(9, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
        // This result is added before any attempt started, so it comes back with no splits at all.
        journal.resultsAdded({trackEntry(QStringLiteral("1 9,00"), 1, 900)});
        journal.attemptStarted(at(9, 10, 0), 600000);
        journal.split(1, 100, QStringLiteral("1,00"), QStringLiteral("Kadeř"));
        journal.split(2, 200, QStringLiteral("2,00"), QStringLiteral("Savice"));
        // Board 2 is split twice, and the restored row shows only the later 2,50.
        journal.split(2, 250, QStringLiteral("2,50"), QStringLiteral("Savice"));
        journal.resultsAdded(kFirstAttempt);
        journal.attemptStarted(at(9, 20, 0), 1200000);
        journal.split(1, 500, QStringLiteral("5,00"), QString());
        journal.resultsAdded(kSecondAttempt);
    });
    const AttemptSplits first{split("1,00", "Kadeř"), split("2,50", "Savice"), {}, {}};
    const AttemptSplits second{split("5,00", ""), {}, {}, {}};
    const std::vector<RestoredResult> expected{{QStringLiteral("1 9,00"), {}},
                                               {QStringLiteral("10,00L 11,00"), first},
                                               {QStringLiteral("12,00P 13,00"), first},
                                               {QStringLiteral("1 14,00"), second}};
    // The restart at 10 restores from the crashed session. It ends without endSession, so the
    // restart at 11 restores those copies again and must get the same list.
    for (const int hour : {10, 11}) {
        Journal journal(folder());
        EXPECT_EQ(journal.beginSession(at(hour, 0, 0), QStringLiteral("d"), QStringLiteral("0.1")),
                  expected)
            << "restart at " << hour;
    }
}

// Session 1 dies with only "12,00P 13,00" left. Session 2 restores it, adds "1 14,00" and dies
// too, and its deletion of index 5 changes nothing.
TEST_F(JournalSessionTest, CopiesSurviveASecondCrash) {
    inKilledProcess([&] {
        Journal journal(folder());
        journal.beginSession(at(9, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
        journal.resultsAdded(kFirstAttempt);
        journal.resultDeleted(0);
    });
    inKilledProcess([&] {
        Journal journal(folder());
        journal.beginSession(at(10, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
        journal.resultsAdded(kSecondAttempt);
        journal.resultDeleted(5);
    });
    const std::vector<QString> list{QStringLiteral("12,00P 13,00"), QStringLiteral("1 14,00")};
    // The copy in session 2 keeps its place ahead of the new entry.
    EXPECT_EQ(liveTexts(2), list);

    Journal journal(folder());
    EXPECT_EQ(
        textsOf(journal.beginSession(at(11, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"))),
        list);
    // Deleting the restored first entry deletes the copy, not the crashed session's row.
    journal.resultDeleted(0);
    EXPECT_EQ(liveTexts(3), std::vector<QString>{QStringLiteral("1 14,00")});
    EXPECT_EQ(liveTexts(2), list);
}

// The first journal is still open when the second begins, so its session is not treated as
// unfinished. The second gets nothing back and writes to its own session 2.
TEST_F(JournalSessionTest, SecondInstanceDoesNotTakeTheRunningOnesList) {
    Journal running(folder());
    running.beginSession(at(9, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
    running.resultsAdded(kFirstAttempt);

    Journal second(folder());
    EXPECT_TRUE(
        second.beginSession(at(9, 5, 0), QStringLiteral("q"), QStringLiteral("0.1")).empty());
    EXPECT_TRUE(second.resultsAdded(kSecondAttempt));
    // Both keep writing afterwards, each to its own session.
    EXPECT_TRUE(running.resultsAdded(kSecondAttempt));
    EXPECT_EQ(liveTexts(1),
              (std::vector<QString>{QStringLiteral("10,00L 11,00"), QStringLiteral("12,00P 13,00"),
                                    QStringLiteral("1 14,00")}));
    EXPECT_EQ(liveTexts(2), std::vector<QString>{QStringLiteral("1 14,00")});
}

// Each run begins and ends its own session, so numbers 1 to 3 follow the starts at 9, 10 and 11.
TEST_F(JournalSessionTest, NumbersSessionsInOrderOfStart) {
    for (int run = 0; run < 3; ++run) {
        Journal journal(folder());
        journal.beginSession(at(9 + run, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
        journal.endSession(at(9 + run, 30, 0));
    }
    const std::vector<SessionInfo> all = sessions();
    ASSERT_EQ(all.size(), 3u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].number, qint64(i + 1));
        EXPECT_EQ(all[i].started, at(9 + int(i), 0, 0));
    }
}

} // namespace

// Settings kept as they change come back, the latest value per key, only after a run that did
// not end cleanly; the new session keeps them again for a second crash. A flush is enough: the
// killed process wrote them without a result.
TEST_F(JournalSessionTest, KeptSettingsComeBackAfterAnUncleanEndOnly) {
    using Settings = std::map<QString, QString>;
    // M0 was kept as Savice and then as Kadeř, so only Kadeř is expected. LED/Left was kept once.
    const Settings kept{{QStringLiteral("LED/M0"), QStringLiteral("Kadeř")},
                        {QStringLiteral("LED/Left"), QStringLiteral("-20")}};
    // Flushes between the two values of M0 so that both reach the file, and the carried value must
    // be the later one.
    const auto keep = [](Journal& journal) {
        journal.keepSetting(QStringLiteral("LED/M0"), QStringLiteral("Savice"));
        journal.keepSetting(QStringLiteral("LED/Left"), QStringLiteral("-20"));
        journal.flush();
        journal.keepSetting(QStringLiteral("LED/M0"), QStringLiteral("Kadeř"));
        journal.flush();
    };
    inKilledProcess([&] {
        Journal journal(folder());
        journal.beginSession(at(8, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
        keep(journal);
    });
    // Killed again before anything changed.
    inKilledProcess([&] {
        Journal journal(folder());
        journal.beginSession(at(9, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
    });
    {
        // The session killed at 9 kept nothing itself, yet this start still gets the values from
        // 8, which the start at 9 had taken up again.
        Journal journal(folder());
        journal.beginSession(at(10, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
        EXPECT_EQ(journal.carriedSettings(), kept);
        keep(journal);
        // A clean end here means the start at 11 carries nothing, though keep ran again.
        journal.endSession(at(10, 30, 0));
    }
    Journal journal(folder());
    journal.beginSession(at(11, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
    EXPECT_EQ(journal.carriedSettings(), Settings{});
}

// A journal made before settings were kept opens with the table added, its unfinished session
// restored as before, with no settings to carry.
TEST_F(JournalSessionTest, JournalWithoutKeptSettingsOpensAndKeepsThemFromNowOn) {
    // Leaves an unfinished session with one result before the file is reduced to the older layout.
    inKilledProcess([&] {
        Journal journal(folder());
        journal.beginSession(at(8, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
        journal.resultsAdded({trackEntry(QStringLiteral("1 9,00"), 1, 900)});
    });
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(filePath().toUtf8().constData(), &db), SQLITE_OK);
        // Removing the table makes the file look like one from before settings were kept.
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE session_settings", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    {
        Journal journal(folder());
        EXPECT_EQ(
            textsOf(journal.beginSession(at(9, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"))),
            std::vector<QString>{QStringLiteral("1 9,00")});
        EXPECT_TRUE(journal.carriedSettings().empty());
        // This session is left without endSession at the end of the block, so the next start
        // carries the setting.
        journal.keepSetting(QStringLiteral("LED/M0"), QStringLiteral("Kadeř"));
        journal.flush();
    }
    Journal journal(folder());
    journal.beginSession(at(10, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
    EXPECT_EQ(journal.carriedSettings(),
              (std::map<QString, QString>{{QStringLiteral("LED/M0"), QStringLiteral("Kadeř")}}));
}
