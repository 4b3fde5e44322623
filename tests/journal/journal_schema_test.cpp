// SPDX-License-Identifier: GPL-3.0-or-later
// A journal made by the release before who-ran was kept: read as it is, then taken up by the
// schema step, with its old rows unchanged beside new ones that say who ran.
#include "journal_fixture.h"

#include <QFile>
#include <sqlite3.h>

using namespace zorvat;
using namespace zorvat::test;

namespace {

class JournalSchemaTest : public JournalTest {
protected:
    // The fixture is the dump of a file that release wrote: one ended session, an attack, two
    // track results of which one was deleted.
    void SetUp() override {
        QFile dump(QStringLiteral(ZORVAT_TEST_DATA "/journal-0.2.sql"));
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        ASSERT_TRUE(QDir().mkpath(folder()));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(filePath().toUtf8().constData(), &db), SQLITE_OK);
        const int loaded = sqlite3_exec(db, dump.readAll().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(loaded, SQLITE_OK);
    }

    std::vector<ResultRow> rowsOf(qint64 session) const {
        JournalReader reader(folder());
        const auto rows = reader.results(session);
        EXPECT_TRUE(rows) << reader.problem().toStdString();
        return rows.value_or(std::vector<ResultRow>{});
    }

    static std::vector<AttemptFacts> factsOf(const std::vector<ResultRow>& rows) {
        std::vector<AttemptFacts> facts;
        for (const ResultRow& r : rows)
            facts.push_back(r.facts);
        return facts;
    }
};

const std::vector<QString> kOldTexts{QStringLiteral("12,34L 13,00"), QStringLiteral("1 23,45")};

TEST_F(JournalSchemaTest, AnOldFileReadsAsBeforeWithNobodyNamed) {
    ASSERT_EQ(sessions().size(), 1u);
    EXPECT_EQ(sessions()[0].liveResults, 2);
    EXPECT_EQ(liveTexts(1), kOldTexts);
    const std::vector<ResultRow> rows = rowsOf(1);
    EXPECT_EQ(factsOf(rows), std::vector<AttemptFacts>(2));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].splits[0], (SplitCell{QStringLiteral("10,00"), QStringLiteral("Savice")}));
    EXPECT_EQ(rows[1].entry.numbers, (ResultNumbers{6, 2345, std::nullopt}));
}

TEST_F(JournalSchemaTest, TheSchemaStepKeepsOldRowsAndNewOnesSayWhoRan) {
    {
        Journal journal(folder());
        journal.beginSession(at(13, 0, 0), QStringLiteral("q"), QStringLiteral("0.3.0"));
        // Named at the start and corrected before the final times; then one named only at the
        // start of an attempt whose results came when the name had been cleared.
        journal.attemptStarted(at(13, 5, 0), 1000, QStringLiteral("SDH Lhota"));
        journal.resultsAdded({trackEntry(QStringLiteral("1 20,000"), 1, 20000)},
                             {QStringLiteral("SDH Lhota B"), QStringLiteral("Dvě dráhy"), 3});
        journal.attemptStarted(at(13, 10, 0), 301000, QStringLiteral("Kunratice"));
        journal.resultsAdded({attackEntry(QStringLiteral("15,00P 16,00"), 1500, 1600)},
                             {QString(), QStringLiteral("Jeden útok"), 2});
        journal.endSession(at(14, 0, 0));
    }
    EXPECT_EQ(liveTexts(1), kOldTexts);
    EXPECT_EQ(factsOf(rowsOf(1)), std::vector<AttemptFacts>(2));
    EXPECT_EQ(
        factsOf(rowsOf(2)),
        (std::vector<AttemptFacts>{{QStringLiteral("SDH Lhota B"), QStringLiteral("Dvě dráhy"), 3},
                                   {QString(), QStringLiteral("Jeden útok"), 2}}));

    // The name at the start stays on record beside the corrected one.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(filePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT team FROM attempts ORDER BY id", -1, &st, nullptr),
              SQLITE_OK);
    QStringList atStart;
    while (sqlite3_step(st) == SQLITE_ROW)
        atStart << (sqlite3_column_type(st, 0) == SQLITE_NULL
                        ? QStringLiteral("NULL")
                        : QString::fromUtf8(
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(atStart, (QStringList{QStringLiteral("NULL"), QStringLiteral("NULL"),
                                    QStringLiteral("SDH Lhota"), QStringLiteral("Kunratice")}));
}

// A run that did not end cleanly takes its list up again with who ran each result.
TEST_F(JournalSchemaTest, ARestoredListKeepsWhoRan) {
    const AttemptFacts facts{QStringLiteral("=Zbiroh"), QStringLiteral("Dva útoky"), 2};
    {
        Journal journal(folder());
        journal.beginSession(at(13, 0, 0), QStringLiteral("d"), QStringLiteral("0.3.0"));
        journal.attemptStarted(at(13, 5, 0), 1000, facts.team);
        journal.resultsAdded({attackEntry(QStringLiteral("15,00P 16,00"), 1500, 1600)}, facts);
    }
    Journal journal(folder());
    EXPECT_EQ(
        journal.beginSession(at(15, 0, 0), QStringLiteral("d"), QStringLiteral("0.3.0")).size(),
        1u);
    journal.flush();
    EXPECT_EQ(factsOf(rowsOf(3)), std::vector<AttemptFacts>{facts});
}

} // namespace
