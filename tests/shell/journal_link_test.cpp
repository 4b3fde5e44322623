// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with its real journal link over a real journal in a temporary folder.
#include "device_fixture.h"
#include "journal_link.h"
#include "journal_reader.h"
#include "outer_geometry.h"
#include "save_file.h"
#include "startup.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace zorvat;

namespace {

// Holds the journal's thread in a job, as a disk that does not answer would, until released.
// A window that waits for it would wait for ever; after a while the disk gives in, so that
// such a window fails the test instead of hanging it.
class StuckDisk {
public:
    explicit StuckDisk(JournalLink& link)
        : caller_([this, &link] {
              link.call([this](Journal&) {
                  std::unique_lock lock(mutex_);
                  held_ = true;
                  changed_.notify_all();
                  gaveIn_ = !changed_.wait_for(lock, std::chrono::seconds(20),
                                               [this] { return released_; });
                  return 0;
              });
          }) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~StuckDisk() { release(); }
    StuckDisk(const StuckDisk&) = delete;
    StuckDisk& operator=(const StuckDisk&) = delete;

    // Whether the disk was still stuck when released.
    bool release() {
        if (caller_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                released_ = true;
            }
            changed_.notify_all();
            caller_.join();
        }
        return !gaveIn_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
    bool gaveIn_ = false;
    std::thread caller_;
};

class JournalLinkTest : public Device {
protected:
    void TearDown() override {
        // The window reports to the link until it is gone.
        frm.reset();
        link_.reset();
        journal_.reset();
    }

    // The window that greeted gets its journal, as the program wires it, with what a run that
    // did not end cleanly left.
    void openJournal() {
        journal_ = std::make_unique<Journal>(data_.path(), [this] { return time.monotonicMs(); });
        const std::vector<RestoredResult> restored =
            journal_->beginSession(time.now(), QStringLiteral("d"), QStringLiteral("test"));
        link_ = std::make_unique<JournalLink>(*journal_, time, time);
        frm->subscribe(*link_);
        frm->setResultsStore(link_.get());
        frm->setResultsArchive(link_.get());
        takeUpUnfinishedRun(*frm, restored, journal_->carriedSettings());
    }
    // The program's start: the journal first, its link hearing the window's start-up.
    void startWithJournal() {
        frm.reset();
        serial.close();
        journal_ = std::make_unique<Journal>(data_.path(), [this] { return time.monotonicMs(); });
        const std::vector<RestoredResult> restored =
            journal_->beginSession(time.now(), QStringLiteral("d"), QStringLiteral("test"));
        link_ = std::make_unique<JournalLink>(*journal_, time, time);
        frm = startWindow(Edition::Difference, services(), iniPath(), Hub::link, {link_.get()});
        frm->setResultsStore(link_.get());
        frm->setResultsArchive(link_.get());
        takeUpUnfinishedRun(*frm, restored, journal_->carriedSettings());
    }
    // The program ends without closing its session, as a crash leaves it.
    void dropUnclosed() {
        frm.reset();
        link_.reset();
        journal_.reset();
    }
    JournalLink& link() { return *link_; }

    // What the journal's thread had queued is done, and its answers have reached the window.
    void settle() {
        link_->call([](Journal&) { return 0; });
        QCoreApplication::sendPostedEvents();
    }

    QString scratch(const QString& name) const { return data_.filePath(name); }
    // The live entries of the journal's latest session.
    QStringList journalled() const {
        JournalReader reader(data_.path());
        const auto sessions = reader.sessions();
        QStringList texts;
        if (sessions && !sessions->empty())
            for (const ResultRow& row :
                 reader.results(sessions->back().number).value_or(std::vector<ResultRow>{}))
                texts << row.entry.text;
        return texts;
    }

private:
    QTemporaryDir data_;
    std::unique_ptr<Journal> journal_;
    std::unique_ptr<JournalLink> link_;
};

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// After a crash the restored results paste with the splits their own attempts took, read from
// the journal as they are restored.
TEST_F(JournalLinkTest, RestoredResultsPasteWithTheirOwnSplits) {
    greet(458, 0x52);
    openJournal();
    const auto attempt = [this](std::initializer_list<int> seconds,
                                std::initializer_list<std::uint8_t> finals) {
        device({0xAB});
        for (const int s : seconds)
            frm->FormKeyDown(Qt::Key_Space, Qt::NoModifier,
                             frm->state().startMonotonicMs + s * 1000);
        device(finals);
        device({0xAA});
    };
    attempt({1, 2}, {0xBA, 0x02, 0x01, 0x23, 0x45, 0xBA, 0x05, 0x01, 0x56, 0x78});
    attempt({5}, {0xBA, 0x05, 0x02, 0x00, 0x00, 0xBA, 0x02, 0x02, 0x11, 0x11});
    settle();
    dropUnclosed();

    greet(458, 0x52);
    openJournal();
    ASSERT_EQ(results(),
              (QStringList{QString(), QStringLiteral("1 12,34"), QStringLiteral("2 15,67"),
                           QStringLiteral("2 20,00"), QStringLiteral("1 21,11")}));
    const QString pasted[] = {
        QStringLiteral("1,00\t2,00\t\t\t1\t12,34"), QStringLiteral("1,00\t2,00\t\t\t2\t15,67"),
        QStringLiteral("5,00\t\t\t\t2\t20,00"), QStringLiteral("5,00\t\t\t\t1\t21,11")};
    for (int entry = 1; entry <= 4; ++entry) {
        pick(ui<QComboBox>("CBCas"), entry);
        EXPECT_EQ(clipboard.text, pasted[entry - 1]) << "entry " << entry;
    }
}

// The board's setup changed during the run comes back after a crash, over what kq.ini holds;
// after a clean close (which writes kq.ini, not done here) kq.ini's values stand.
TEST_F(JournalLinkTest, BoardSetupComesBackAfterACrashOnly) {
    writeIni("[LED]\nM0=Z kq.ini\nLeft=30\n");
    for (const bool clean : {false, true}) {
        SCOPED_TRACE(clean ? "clean end" : "crash");
        startWithJournal();
        ui<QLineEdit>("edtM0")->setText(QStringLiteral("Kadeř"));
        ui<QLineEdit>("edtMR")->setText(QStringLiteral("Rozdíl"));
        for (const char* list : {"CBFormat", "CBformat_casu", "CBmezicasy"})
            ui<QComboBox>(list)->setCurrentIndex(1);
        frm->frmLED()->show();
        setOuterGeometry(frm->frmLED(), {600, 400, 800, 300});
        const QRect moved = outerGeometry(frm->frmLED());
        settle();
        if (clean)
            link().call([this](Journal& j) {
                j.endSession(time.now());
                return 0;
            });
        dropUnclosed();

        startWithJournal();
        const QStringList captions{ui<QLineEdit>("edtM0")->text(), ui<QLineEdit>("edtM1")->text(),
                                   ui<QLineEdit>("edtMR")->text()};
        EXPECT_EQ(captions, clean ? (QStringList{QStringLiteral("Z kq.ini"), QString(), QString()})
                                  : (QStringList{QStringLiteral("Kadeř"), QString(),
                                                 QStringLiteral("Rozdíl")}));
        for (const char* list : {"CBFormat", "CBformat_casu", "CBmezicasy"})
            EXPECT_EQ(ui<QComboBox>(list)->currentIndex(), clean ? 0 : 1) << list;
        EXPECT_EQ(outerGeometry(frm->frmLED()), clean ? QRect(30, 10, 462, 328) : moved);
        EXPECT_TRUE(frm->frmLED()->isHidden());
        if (!clean) {
            // A second crash before anything changed still has them.
            dropUnclosed();
            startWithJournal();
            EXPECT_EQ(ui<QLineEdit>("edtMR")->text(), QStringLiteral("Rozdíl"));
            EXPECT_EQ(outerGeometry(frm->frmLED()), moved);
        }
        link().call([this](Journal& j) {
            j.endSession(time.now());
            return 0;
        });
        dropUnclosed();
    }
}

// The program killed mid-attempt, the device still on: the restarted program carries on with
// the settings the journal kept, and the attempt's final times are listed and journalled. A
// second crash before the pick offers the same again.
TEST_F(JournalLinkTest, AttemptRunningAtACrashEndsInTheListAndTheJournal) {
    writeIni("[Cas]\nTyp=458\n");
    startWithJournal();
    pickPortAndGreet(*frm, *this, QStringLiteral("COM1"), 458, {0x52, 0xA1, 0xAE});
    device({0xAB});
    settle();
    const SettingsBytes greeted = frm->state().nast;
    dropUnclosed();
    writeIni(QByteArray());
    for (int restart = 0; restart < 2; ++restart) {
        startWithJournal();
        ASSERT_FALSE(ui<QCheckBox>("resumeChoice")->isHidden()) << "restart " << restart;
        settle();
        if (restart == 0)
            dropUnclosed();
    }
    pickPort(QStringLiteral("COM1"));
    EXPECT_EQ(frm->state().verze, 458);
    EXPECT_EQ(frm->state().nast, greeted);
    device({0xBA, 0x02, 0x01, 0x23, 0x45, 0xBA, 0x05, 0x01, 0x56, 0x78});
    settle();
    const QStringList listed{QStringLiteral("1 12,34"), QStringLiteral("2 15,67")};
    EXPECT_EQ(results(), QStringList{QString()} + listed);
    EXPECT_EQ(journalled(), listed);
}

TEST_F(JournalLinkTest, AStuckDiskHoldsUpNeitherDecodingNorTheClock) {
    greet(458, 0x52);
    openJournal();
    device({0xAB});
    device({0xBA, 0x02, 0x01, 0x23, 0x45, 0xBA, 0x05, 0x01, 0x56, 0x78});
    settle();
    const QStringList first{QString(), QStringLiteral("1 12,34"), QStringLiteral("2 15,67")};
    ASSERT_EQ(results(), first);
    device({0xAA});
    companion.sent.clear();

    StuckDisk disk(link());
    const QString csv = scratch(QStringLiteral("vysledky.csv"));
    const QString unwritable = scratch(QStringLiteral("missing/vysledky.csv"));
    frm->saveResultsCsv(csv);
    frm->saveResultsCsv(unwritable);
    device({0xAB});
    time.advance(1234);
    const QString running = ui<QLabel>("lblCas")->text();
    EXPECT_TRUE(running.startsWith(QStringLiteral("1,2"))) << running.toStdString();
    device({0xBA, 0x05, 0x02, 0x00, 0x00, 0xBA, 0x02, 0x02, 0x11, 0x11});
    EXPECT_FALSE(frm->state().t_cas);
    EXPECT_EQ(ui<QLabel>("lblCas")->text(), QStringLiteral("21,11"));
    EXPECT_EQ(ui<QLabel>("lblCasD")->text(), QStringLiteral("2 20,00"));
    EXPECT_EQ(companion.sent, (Sent{{1495, 0, 0}, {1491, 7, 20000}, {1491, 6, 21111}}));
    EXPECT_EQ(results(), first) << "listed only once on disk";
    EXPECT_FALSE(QFile::exists(csv));
    EXPECT_TRUE(errors.shown.isEmpty());

    ASSERT_TRUE(disk.release()) << "the window waited for the disk";
    settle();
    const QStringList second{QStringLiteral("2 20,00"), QStringLiteral("1 21,11")};
    EXPECT_EQ(results(), first + second);
    // The file holds what was listed when it was asked for.
    const QByteArray written = contents(csv);
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF")) << written.toStdString();
    EXPECT_EQ(written.count("\r\n"), 3) << "the header and two results";
    EXPECT_TRUE(written.contains(";12,34;") && written.contains(";15,67;"))
        << written.toStdString();
    EXPECT_FALSE(written.contains("20,00")) << written.toStdString();
    const std::optional<QString> words = saveFile(unwritable, {});
    ASSERT_TRUE(words);
    EXPECT_EQ(errors.shown, QStringList{QStringLiteral("Výsledky nelze uložit: %1").arg(*words)});
}

// Each result keeps who ran it: the name typed for the board, or the companion's from
// actual.txt, as it stands at the final times, with the course and the display's decimals.
TEST_F(JournalLinkTest, ResultsKeepWhoRanTheCourseAndTheDecimals) {
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(scratch(QString()));
    // As the program wires it: the link hears the greeting's settings.
    writeIni("[Cas]\nTyp=458\n");
    startWithJournal();
    pickPortAndGreet(*frm, *this, QStringLiteral("COM1"), 458, {0x52, 0xA1, 0xAE});
    const auto attempt = [this](std::initializer_list<std::uint8_t> finals,
                                const std::function<void()>& whileRunning) {
        device({0xAB});
        whileRunning();
        device(finals);
        device({0xAA});
    };
    ui<QLineEdit>("edtSDH")->setText(QStringLiteral("SDH Lhota"));
    attempt({0xBA, 0x02, 0x01, 0x23, 0x45, 0xBA, 0x05, 0x01, 0x56, 0x78}, [] {});
    ui<QLineEdit>("edtSDH")->setText(QStringLiteral("Kunratice"));
    pick(ui<QComboBox>("CBFormat"), 1);
    attempt({0xBA, 0x05, 0x02, 0x00, 0x00, 0xBA, 0x02, 0x02, 0x11, 0x11}, [this] {
        QFile actual(QStringLiteral("actual.txt"));
        ASSERT_TRUE(actual.open(QIODevice::WriteOnly));
        actual.write("Kunratice B\r\n\r\n");
        actual.close();
        companion.received(1493, 0, 0);
    });
    settle();
    QDir::setCurrent(previousDir);

    JournalReader reader(scratch(QString()));
    const auto rows = reader.results(reader.sessions().value().back().number);
    ASSERT_TRUE(rows);
    std::vector<std::pair<QString, AttemptFacts>> kept;
    for (const ResultRow& row : *rows)
        kept.emplace_back(row.entry.text, row.facts);
    const QString course = QStringLiteral("Dvě dráhy");
    EXPECT_EQ(kept, (std::vector<std::pair<QString, AttemptFacts>>{
                        {QStringLiteral("1 12,34"), {QStringLiteral("SDH Lhota"), course, 2}},
                        {QStringLiteral("2 15,67"), {QStringLiteral("SDH Lhota"), course, 2}},
                        {QStringLiteral("2 20,000"), {QStringLiteral("Kunratice B"), course, 3}},
                        {QStringLiteral("1 21,111"), {QStringLiteral("Kunratice B"), course, 3}}}));
}

// The results window over the real journal: this run's results as they come and go, sorted by
// the final time, rows copied as the list copies them, an earlier session picked, files saved.
class ResultsWindowTest : public JournalLinkTest {
protected:
    void startGreeted() {
        writeIni("[Cas]\nTyp=458\n");
        startWithJournal();
        pickPortAndGreet(*frm, *this, QStringLiteral("COM1"), 458, {0x52, 0xA1, 0xAE});
    }
    // An attempt of two tracks with team on the board: each byte gives a time 1X,Y0.
    void attempt(const QString& team, std::uint8_t track1, std::uint8_t track2) {
        ui<QLineEdit>("edtSDH")->setText(team);
        device({0xAB});
        device({0xBA, 0x02, 0x01, track1, 0x00, 0xBA, 0x05, 0x01, track2, 0x00});
        device({0xAA});
        settle();
    }
    ResultsWindow& window() {
        ResultsWindow* w = frm->resultsWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    QTableView& table() { return *window().findChild<QTableView*>(QStringLiteral("resultsTable")); }
    // A column as shown, top to bottom.
    QStringList column(const QString& title) {
        const QAbstractItemModel& m = *table().model();
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.headerData(c, Qt::Horizontal).toString() == title) {
                QStringList cells;
                for (int r = 0; r < m.rowCount(); ++r)
                    cells << m.index(r, c).data().toString();
                return cells;
            }
        return {};
    }
    int columnNamed(const QString& title) {
        const QAbstractItemModel& m = *table().model();
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    }
};

TEST_F(ResultsWindowTest, FollowsTheRunSortsByFinalTimeAndCopiesAsTheList) {
    startGreeted();
    attempt(QStringLiteral("SDH Lhota"), 0x23, 0x15);
    attempt(QStringLiteral("Kunratice"), 0x19, 0x31);
    frm->show();
    frm->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(frm.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_NE(frm->resultsWindow(), nullptr) << "Ctrl+R opens it";
    settle();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Výsledky"));
    EXPECT_TRUE(frm->screen()->availableGeometry().contains(window().frameGeometry()))
        << "beside the small main window, wholly on the screen";
    EXPECT_EQ(column(QStringLiteral("Tým")),
              (QStringList{QStringLiteral("SDH Lhota"), QStringLiteral("SDH Lhota"),
                           QStringLiteral("Kunratice"), QStringLiteral("Kunratice")}));
    EXPECT_EQ(column(QStringLiteral("Výsledný čas")),
              (QStringList{QStringLiteral("12,30"), QStringLiteral("11,50"),
                           QStringLiteral("11,90"), QStringLiteral("13,10")}));
    EXPECT_EQ(column(QStringLiteral("Disciplína")).value(0), QStringLiteral("Dvě dráhy"));

    // Live: a new attempt appears, a deleted entry goes.
    attempt(QStringLiteral("=Zbiroh"), 0x12, 0x27);
    settle();
    EXPECT_EQ(column(QStringLiteral("Výsledný čas")).size(), 6);
    pick(ui<QComboBox>("CBCas"), 2); // 2 11,50
    ui<QPushButton>("btnDel")->click();
    settle();
    EXPECT_EQ(
        column(QStringLiteral("Výsledný čas")),
        (QStringList{QStringLiteral("12,30"), QStringLiteral("11,90"), QStringLiteral("13,10"),
                     QStringLiteral("11,20"), QStringLiteral("12,70")}));

    // The final time ranks.
    table().sortByColumn(columnNamed(QStringLiteral("Výsledný čas")), Qt::AscendingOrder);
    EXPECT_EQ(
        column(QStringLiteral("Výsledný čas")),
        (QStringList{QStringLiteral("11,20"), QStringLiteral("11,90"), QStringLiteral("12,30"),
                     QStringLiteral("12,70"), QStringLiteral("13,10")}));
    EXPECT_EQ(column(QStringLiteral("Tým")).value(0), QStringLiteral("=Zbiroh"));
    // Files follow the order on screen; each row keeps its number in the list.
    const QString ranked = scratch(QStringLiteral("poradi.csv"));
    window().exportTo(ExportFormat::Csv, ranked);
    settle();
    QStringList lines = QString::fromUtf8(contents(ranked)).split(QStringLiteral("\r\n"));
    QStringList firstFields;
    for (const QString& line : lines.mid(1, 5))
        firstFields << line.section(u';', 0, 0) + u' ' + line.section(u';', -1);
    EXPECT_EQ(firstFields, (QStringList{QStringLiteral("4 11,20"), QStringLiteral("2 11,90"),
                                        QStringLiteral("1 12,30"), QStringLiteral("5 12,70"),
                                        QStringLiteral("3 13,10")}));

    // A row copies as its entry does from the list, in both layouts, with and without splits.
    for (const int layout : {0, 1})
        for (const int splits : {0, 1}) {
            pick(ui<QComboBox>("CBformat_casu"), layout);
            pick(ui<QComboBox>("CBmezicasy"), splits);
            for (int row = 0; row < 5; ++row) {
                const QString text =
                    QStringLiteral("%1 %2").arg(table().model()
                                                        ->index(row, columnNamed(u"Dráha 1"_qs))
                                                        .data()
                                                        .toString()
                                                        .isEmpty()
                                                    ? u"2"_qs
                                                    : u"1"_qs,
                                                column(QStringLiteral("Výsledný čas"))[row]);
                const int entry = int(results().indexOf(text));
                ASSERT_GT(entry, 0) << text.toStdString();
                pick(ui<QComboBox>("CBCas"), entry);
                const QString fromList = clipboard.text;
                table().selectRow(row);
                clipboard.text.clear();
                window().copySelectedRow();
                EXPECT_EQ(clipboard.text, fromList) << text.toStdString();
            }
        }
}

TEST_F(ResultsWindowTest, ShowsAnEarlierSessionAndSavesFiles) {
    startGreeted();
    attempt(QStringLiteral("Ráno"), 0x23, 0x15);
    link().call([this](Journal& j) {
        j.endSession(time.now());
        return 0;
    });
    dropUnclosed();
    startGreeted();
    attempt(QStringLiteral("Odpoledne"), 0x19, 0x31);
    frm->openResultsWindow();
    settle();
    auto* picker = window().findChild<QComboBox*>(QStringLiteral("sessionPicker"));
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->currentIndex(), 1) << "this run's session first";
    EXPECT_TRUE(picker->itemText(0).endsWith(QStringLiteral("zorvat-d – 2 výsledky")))
        << picker->itemText(0).toStdString();
    EXPECT_EQ(column(QStringLiteral("Tým")).value(0), QStringLiteral("Odpoledne"));
    window().showSession(1);
    settle();
    EXPECT_EQ(column(QStringLiteral("Tým")).value(0), QStringLiteral("Ráno"));
    EXPECT_EQ(window().shownSession(), 1);

    // The earlier session's files, and a failure said in Czech.
    for (const char* name : {"rano.xlsx", "rano.pdf", "rano.csv"}) {
        const QString file = scratch(QString::fromUtf8(name));
        window().exportTo(*exportFormatNamed(QFileInfo(file).suffix()), file);
        settle();
        EXPECT_TRUE(QFileInfo(file).size() > 0) << name;
    }
    EXPECT_TRUE(contents(scratch(u"rano.csv"_qs)).contains(";Ráno;"));
    const QString unwritable = scratch(QStringLiteral("missing/rano.csv"));
    window().exportTo(ExportFormat::Csv, unwritable);
    settle();
    const std::optional<QString> words = saveFile(unwritable, {});
    ASSERT_TRUE(words);
    EXPECT_EQ(errors.shown, QStringList{QStringLiteral("Výsledky nelze uložit: %1").arg(*words)});
}
