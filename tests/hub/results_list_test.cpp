// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_fixture.h"

#include <QMenu>
#include <deque>

using namespace zorvat;

namespace {

// A results store that acknowledges and answers only when the test says so.
struct HeldStore final : ResultsStore {
    // One batch per commit, in call order; acknowledgements holds the matching callbacks at the
    // same positions.
    std::vector<std::vector<ResultEntry>> committed;
    std::deque<std::function<void()>> acknowledgements;
    // Each file passed to exportCsv. Its answer callback waits in outcomes until the test calls it
    // with an error text or nullopt.
    QStringList exported;
    std::deque<std::function<void(std::optional<QString>)>> outcomes;

    // Records the batch and holds its acknowledgement; the window lists nothing from it until
    // acknowledgeFirst runs the callback.
    void commit(std::vector<ResultEntry> entries, std::function<void()> done) override {
        committed.push_back(std::move(entries));
        acknowledgements.push_back(std::move(done));
    }
    void exportCsv(const QString& file,
                   std::function<void(std::optional<QString> error)> done) override {
        exported << file;
        outcomes.push_back(std::move(done));
    }
    // Acknowledges the oldest pending batch, in commit order. The callback is moved out and popped
    // before it runs, so any commit it triggers queues behind the remaining ones. At least one
    // batch must be pending.
    void acknowledgeFirst() {
        const std::function<void()> f = std::move(acknowledgements.front());
        acknowledgements.pop_front();
        f();
    }
};

} // namespace

class ResultsList : public Device {
protected:
    // greet leaves CBCas holding its empty first entry. The two entries added here become indices
    // 1 and 2: an L and a P result with the same second time.
    void SetUp() override {
        greet(458, 0x51);
        ui<QComboBox>("CBCas")->addItem(QStringLiteral("12,34L 13,00"));
        ui<QComboBox>("CBCas")->addItem(QStringLiteral("12,34P 13,00"));
    }
    // An attempt starts and the timekeeper takes splits at these seconds.
    void splitsAt(std::initializer_list<int> seconds) {
        // 0xAB starts the attempt. Each split is stamped at start plus s seconds, so s = 2 gives
        // start + 2000 ms and the text 2,00, whenever the key is handled.
        device({0xAB});
        for (const int s : seconds)
            frm->FormKeyDown(Qt::Key_Space, Qt::NoModifier,
                             frm->state().startMonotonicMs + s * 1000);
    }
};

TEST_F(ResultsList, SelectionPutsTheChosenLayoutOnTheClipboard) {
    // CBmezicasy index 1 leaves splits out of the copied text; index 0 puts them in.
    pick(ui<QComboBox>("CBmezicasy"), 1);
    pick(ui<QComboBox>("CBCas"), 1);
    // The space in the entry text becomes a tab.
    EXPECT_EQ(clipboard.text, QStringLiteral("12,34L\t13,00"));
    EXPECT_TRUE(ui<QPushButton>("btnDel")->isEnabled());
    // A new layout applies from the next selection only.
    pick(ui<QComboBox>("CBformat_casu"), 1);
    // Changing the layout does not rewrite what is already on the clipboard.
    EXPECT_EQ(clipboard.text, QStringLiteral("12,34L\t13,00"));
    pick(ui<QComboBox>("CBCas"), 2);
    // With layout 1, the P entry comes out with its two times swapped and its letter dropped.
    EXPECT_EQ(clipboard.text, QStringLiteral("13,00\t12,34"));
    pick(ui<QComboBox>("CBmezicasy"), 0);
    splitsAt({1, 2});
    pick(ui<QComboBox>("CBCas"), 1);
    // Four split columns come first. 1,00 and 2,00 fill two of them and the other two stay empty,
    // then come layout 1's two time columns.
    EXPECT_EQ(clipboard.text, QStringLiteral("1,00\t2,00\t\t\t12,34\t13,00"));
    pick(ui<QComboBox>("CBCas"), 0);
    // Picking the empty first entry empties the clipboard and disables deleting.
    EXPECT_EQ(clipboard.text, QString());
    EXPECT_FALSE(ui<QPushButton>("btnDel")->isEnabled());
}

TEST_F(ResultsList, DeleteRemovesTheEntryAndEmptiesTheClipboard) {
    pick(ui<QComboBox>("CBCas"), 2);
    ui<QPushButton>("btnDel")->click();
    // Three entries less the deleted one leave two, with nothing selected.
    EXPECT_EQ(ui<QComboBox>("CBCas")->count(), 2);
    EXPECT_EQ(ui<QComboBox>("CBCas")->currentIndex(), -1);
    EXPECT_FALSE(ui<QPushButton>("btnDel")->isEnabled());
    EXPECT_EQ(clipboard.text, QString());
}

TEST_F(ResultsList, ARefusingClipboardIsReported) {
    clipboard.text = QStringLiteral("old");
    clipboard.failWith = QStringLiteral("Access is denied.");
    pick(ui<QComboBox>("CBCas"), 1);
    // The failure is reported with the clipboard's own message, and the old clipboard text stays.
    EXPECT_EQ(errors.shown,
              QStringList{QStringLiteral("Cannot open clipboard: Access is denied.")});
    // Deleting stays enabled even though the copy failed.
    EXPECT_TRUE(ui<QPushButton>("btnDel")->isEnabled());
    EXPECT_EQ(clipboard.text, QStringLiteral("old"));
    ui<QPushButton>("btnDel")->click();
    EXPECT_EQ(ui<QComboBox>("CBCas")->count(), 2)
        << "the entry is gone even when the clipboard refuses";
    EXPECT_EQ(errors.shown.size(), 2) << "the second empty write is skipped";
}

TEST_F(ResultsList, CopyAllPutsEveryEntryOnALineInTheChosenLayout) {
    pick(ui<QComboBox>("CBmezicasy"), 0); // splits on: copying all still leaves them out
    splitsAt({1});
    frm->copyAllResults();
    // Lines are joined by newlines, and the empty first entry gives no line.
    EXPECT_EQ(clipboard.text, QStringLiteral("12,34L\t13,00\n12,34P\t13,00"));
    pick(ui<QComboBox>("CBformat_casu"), 1);
    frm->copyAllResults();
    // Layout 1 applies to every line, with the P entry swapped as on a single pick.
    EXPECT_EQ(clipboard.text, QStringLiteral("12,34\t13,00\n13,00\t12,34"));
}

TEST_F(ResultsList, RestoredEntriesAreListedAndAnnouncedWithoutBeingReportedAgain) {
    struct Recorder : AttemptEvents {
        int added = 0;
        void resultsAdded(const std::vector<ResultEntry>&) override { ++added; }
    } recorder;
    frm->subscribe(recorder);
    // Each restored entry is a text and its splits, both lists empty of splits here.
    frm->restoreResults({{QStringLiteral("1 12,34"), {}}, {QStringLiteral("2 15,67"), {}}});
    // They follow the three entries from SetUp.
    EXPECT_EQ(results().mid(3),
              (QStringList{QStringLiteral("1 12,34"), QStringLiteral("2 15,67")}));
    // The notice counts the restored entries. lblUvod1 is emptied, and subscribers get no
    // resultsAdded, so restored entries are not reported twice.
    EXPECT_EQ(ui<QLabel>("restoreNotice")->text(),
              QStringLiteral("Obnoveny 2 výsledky z předchozího běhu"));
    EXPECT_EQ(ui<AutoSizeLabel>("lblUvod1")->text(), QString());
    EXPECT_EQ(recorder.added, 0);
}

// A result pastes with the splits of the attempt it came from, whatever the board shows when it
// is selected, and whenever the store got round to listing it.
TEST_F(ResultsList, EachResultGoesWithItsOwnAttemptsSplits) {
    HeldStore store;
    // A second greet with 0x52 leaves the list with only its empty first entry, as the expected
    // results below show.
    greet(458, 0x52);
    frm->setResultsStore(&store);
    // First attempt: splits at 1 s and 2 s, then two results and a reset, all before the store
    // acknowledges.
    splitsAt({1, 2});
    device({0xBA, 0x02, 0x01, 0x23, 0x45, 0xBA, 0x00, 0x01, 0x56, 0x78});
    device({0xAA});
    // The next attempt is under way with a split of its own when the first one is listed.
    splitsAt({5});
    // The first batch is listed now, while the board holds the second attempt's split at 5 s; it
    // still pastes with 1,00 and 2,00.
    store.acknowledgeFirst();
    device({0xBA, 0x05, 0x02, 0x00, 0x00, 0xBA, 0x02, 0x02, 0x11, 0x11});
    // The second batch is listed with its split at 5 s.
    store.acknowledgeFirst();
    // A restored entry brings its own four splits and needs no acknowledgement.
    frm->restoreResults({{QStringLiteral("2 9,99"),
                          {QStringLiteral("3,00"), QStringLiteral("4,00"), QStringLiteral("7,00"),
                           QStringLiteral("3,00")}}});
    ASSERT_EQ(results(), (QStringList{QString(), QStringLiteral("1 12,34"),
                                      QStringLiteral("L 15,67"), QStringLiteral("2 20,00"),
                                      QStringLiteral("1 21,11"), QStringLiteral("2 9,99")}));

    // Entry indices into CBCas and the text each must paste; entry 3, 2 20,00, is not checked. In
    // this mode the character before the time gets its own column.
    const struct {
        int entry;
        QString clipboard;
    } cases[] = {
        {1, QStringLiteral("1,00\t2,00\t\t\t1\t12,34")},
        {2, QStringLiteral("1,00\t2,00\t\t\tL\t15,67")},
        {4, QStringLiteral("5,00\t\t\t\t1\t21,11")},
        {5, QStringLiteral("3,00\t4,00\t7,00\t3,00\t2\t9,99")},
    };
    // Before and after the board is emptied by the device's reset.
    for (const bool reset : {false, true}) {
        // The reset empties the board. The second pass must paste the same texts, so the splits
        // come from the entries, not from the board.
        if (reset)
            device({0xAA});
        for (const auto& c : cases) {
            pick(ui<QComboBox>("CBCas"), c.entry);
            EXPECT_EQ(clipboard.text, c.clipboard) << "entry " << c.entry << ", reset " << reset;
        }
    }
}

// The store has an attempt's entries before anyone hears of them, and the list shows them only
// as the store acknowledges, batch by batch, whatever the subscribers keep.
TEST_F(ResultsList, ResultsAreListedOnlyOnceTheStoreAcknowledgesThem) {
    // At each resultsAdded, records how many entries the list had and how many batches the store
    // held.
    struct Recorder : AttemptEvents {
        const QComboBox* list = nullptr;
        const HeldStore* store = nullptr;
        struct Seen {
            int listed;
            std::size_t committed;
            std::vector<ResultEntry> entries; // kept: the list must not wait for it
        };
        std::vector<Seen> seen;
        void resultsAdded(const std::vector<ResultEntry>& e) override {
            seen.push_back({list->count(), store->committed.size(), e});
        }
    } recorder;
    HeldStore store;
    greet(458, 0x52);
    recorder.list = ui<QComboBox>("CBCas");
    recorder.store = &store;
    frm->setResultsStore(&store);
    frm->subscribe(recorder);
    // Two times in one attempt make one batch of two entries.
    device({0xBA, 0x02, 0x01, 0x23, 0x45, 0xBA, 0x00, 0x01, 0x56, 0x78});
    const std::vector<ResultEntry> first{
        {QStringLiteral("1 12,34"), std::array<qint32, 4>{6, 12345, 0, 0}, false},
        {QStringLiteral("L 15,67"), std::nullopt, false}};
    // The first entry carries a four-value array and the L entry none; both have the flag false.
    ASSERT_EQ(store.committed, std::vector<std::vector<ResultEntry>>{first});
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].listed, 1) << "only the empty first entry was listed";
    EXPECT_EQ(recorder.seen[0].committed, 1u) << "the store had them first";
    EXPECT_EQ(recorder.seen[0].entries, first);
    EXPECT_EQ(companion.sent, (Sent{{1491, 6, 12345}})) << "the companion does not wait";
    EXPECT_EQ(ui<QLabel>("lblCas")->text(), QStringLiteral("15,67"));

    // A second attempt ends before the store has the first one safe.
    device({0xAA});
    // The second attempt's two results are committed and announced at once, but the list still
    // waits.
    device({0xBA, 0x05, 0x02, 0x00, 0x00, 0xBA, 0x02, 0x02, 0x11, 0x11});
    ASSERT_EQ(store.committed.size(), 2u);
    EXPECT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(results(), QStringList{QString()});

    // Each acknowledgement lists one batch, in commit order.
    store.acknowledgeFirst();
    EXPECT_EQ(results(),
              (QStringList{QString(), QStringLiteral("1 12,34"), QStringLiteral("L 15,67")}));
    store.acknowledgeFirst();
    EXPECT_EQ(results(),
              (QStringList{QString(), QStringLiteral("1 12,34"), QStringLiteral("L 15,67"),
                           QStringLiteral("2 20,00"), QStringLiteral("1 21,11")}));
}

// The window may be gone by the time the store answers.
TEST_F(ResultsList, AnAnswerAfterTheWindowIsGoneIsDropped) {
    // The store answers both a commit and an export after frm is destroyed, and neither answer
    // reaches errors.
    HeldStore store;
    greet(458, 0x52);
    frm->setResultsStore(&store);
    device({0xBA, 0x02, 0x01, 0x23, 0x45, 0xBA, 0x05, 0x01, 0x56, 0x78});
    frm->saveResultsCsv(QStringLiteral("/tmp/x.csv"));
    frm.reset();
    store.acknowledgeFirst();
    store.outcomes.front()(QStringLiteral("No space left on device"));
    EXPECT_TRUE(errors.shown.isEmpty());
}

TEST_F(ResultsList, CsvExportGoesToTheStoreAndAFailureIsReportedInCzech) {
    // Each case pairs the store's answer with the messages expected: none for success, and one
    // with the Czech prefix for a failure.
    const struct {
        std::optional<QString> error;
        QStringList shown;
    } cases[] = {
        {std::nullopt, {}},
        {QStringLiteral("No space left on device"),
         {QStringLiteral("Výsledky nelze uložit: No space left on device")}},
    };
    for (const auto& c : cases) {
        // A fresh store per case, so exported and outcomes hold only this case's call.
        HeldStore store;
        errors.shown.clear();
        frm->setResultsStore(&store);
        frm->saveResultsCsv(QStringLiteral("/tmp/x.csv"));
        EXPECT_EQ(store.exported, QStringList{QStringLiteral("/tmp/x.csv")});
        EXPECT_TRUE(errors.shown.isEmpty()) << "nothing is shown before the store answers";
        store.outcomes.front()(c.error);
        EXPECT_EQ(errors.shown, c.shown);
        // The store is destroyed at the end of the iteration, so the window is unset from it
        // first.
        frm->setResultsStore(nullptr);
    }
}

TEST_F(ResultsList, TheMenuOffersCsvOnlyWithAStore) {
    HeldStore store;
    // The same checks run without a store and then with one.
    for (ResultsStore* s : std::initializer_list<ResultsStore*>{nullptr, &store}) {
        frm->setResultsStore(s);
        emit ui<QComboBox>("CBCas")->customContextMenuRequested(QPoint(5, 5));
        // The menu is a direct child of the window. Deleting it each pass keeps findChild from
        // returning the previous one.
        const QMenu* menu = frm->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 3);
        EXPECT_TRUE(menu->actions()[0]->isEnabled()) << "copying needs no store";
        EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Uložit výsledky do CSV…"));
        EXPECT_EQ(menu->actions()[1]->isEnabled(), s != nullptr);
        EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("Výsledky…"));
        // The third action stays disabled in both passes.
        EXPECT_FALSE(menu->actions()[2]->isEnabled()) << "the window needs the journal";
        delete menu;
    }
}
