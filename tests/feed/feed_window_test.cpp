// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_fixture.h"
#include "feed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace zorvat;

namespace {

// The last message of each kind the feed handed over.
struct LastMessages final : FeedSink {
    // Every board and results call also replaces lastSnapshot, so it always comes from the latest
    // call of any kind.
    void board(const QByteArray& m, const QByteArray& s) override {
        lastBoard = m;
        lastSnapshot = s;
    }
    void results(const QByteArray& m, const QByteArray& s) override {
        lastResults = m;
        lastSnapshot = s;
    }
    void snapshot(const QByteArray& s) override { lastSnapshot = s; }
    QByteArray lastBoard, lastResults, lastSnapshot;
};

// No error check: unparseable text gives an empty object, and the comparisons then fail on missing
// fields.
const QJsonObject json(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// Runs the device fixture once per edition; the feed shares the fixture's virtual time.
class FeedAndWindow : public Device, public testing::WithParamInterface<Edition> {
protected:
    // The feed says what the board window shows and the results list lists.
    void expectFeedShowsTheWindow(const char* step) {
        SCOPED_TRACE(step);
        const QJsonObject board = json(out.lastBoard)["board"].toObject();
        const QJsonObject snapshot = json(out.lastSnapshot);
        // The snapshot must embed exactly the board of the last board message.
        EXPECT_EQ(snapshot["board"].toObject(), board) << "the snapshot keeps the last board";
        const TfrmLED& w = *frm->frmLED();
        EXPECT_EQ(board["team"].toString(), control<QLabel>(w, "lblSDH")->text());
        const char* captions[] = {"lblM0", "lblM1", "lblM2", "lblMR"};
        const char* times[] = {"lblCas0", "lblCas1", "lblCas2", "lblCas3"};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(board["rows"][r]["caption"].toString(),
                      control<QLabel>(w, captions[r])->text())
                << r;
            EXPECT_EQ(board["rows"][r]["time"].toString(), control<QLabel>(w, times[r])->text())
                << r;
        }
        // startBanner must be true exactly when pnlStart is shown.
        EXPECT_EQ(board["startBanner"].toBool(), !control<QLabel>(w, "pnlStart")->isHidden());
        EXPECT_EQ(board["movingText"].toString(), frm->board().movingText);
        EXPECT_EQ(board["decimals"].toInt(),
                  frm->board().precision == Precision::Thousandths ? 3 : 2);
        // The clock runs exactly while the window's state has t_cas set.
        EXPECT_EQ(board["clock"]["running"].toBool(), frm->state().t_cas);

        QStringList listed = results();
        listed.removeFirst(); // the list's empty first entry is no result
        QStringList fed;
        for (const QJsonValue r : snapshot["results"].toArray())
            fed << r["text"].toString();
        EXPECT_EQ(fed, listed);
    }

    // Drives one whole attempt, checking the feed after each step, from the start through a split,
    // the banner going down and the final times, to the reset.
    void attempt(int splitMs) {
        device({0xAB});
        expectFeedShowsTheWindow("start");
        // The clock's start is the start the window recorded, in epoch milliseconds.
        EXPECT_EQ(json(out.lastBoard)["board"]["clock"]["startWallMs"].toInteger(),
                  frm->state().StartKQ.toMSecsSinceEpoch());
        // The key carries its own time, startMonotonicMs + splitMs, so the split lies exactly
        // splitMs after the start whatever the virtual clock says.
        frm->FormKeyDown(Qt::Key_Space, Qt::NoModifier, frm->state().startMonotonicMs + splitMs);
        expectFeedShowsTheWindow("split");
        // Two seconds after the start the banner comes down.
        time.advance(2000);
        expectFeedShowsTheWindow("banner down");
        deviceTime(0x02, 0x01, 0x23, 0x45);
        expectFeedShowsTheWindow("final times");
        device({0xAA});
        expectFeedShowsTheWindow("reset");
    }

    Feed feed{time};
    LastMessages out;
};

TEST_P(FeedAndWindow, TheFeedShowsWhatTheBoardWindowShows) {
    greet(458, 0x51, GetParam());
    frm->subscribe(feed);
    feed.addSink(out);
    frm->show();
    ui<QPushButton>("SB_zobr")->click();

    // Markup, an ampersand and quotes must reach the feed exactly as the labels show them.
    ui<QLineEdit>("edtSDH")->setText(QStringLiteral("SDH <b>Zorvatice</b> \"A\""));
    ui<QLineEdit>("edtM0")->setText(QStringLiteral("Sání & <i>"));
    ui<QLineEdit>("edtText")->setText(QStringLiteral("<script>x</script>"));
    expectFeedShowsTheWindow("typed");

    attempt(1000);
    attempt(2345);
    // Two attempts give at least two results beyond the list's empty first entry.
    ASSERT_GE(results().size(), 3);

    // Deleting list entry 1 must show up in the snapshot's results.
    pick(ui<QComboBox>("CBCas"), 1);
    ui<QPushButton>("btnDel")->click();
    expectFeedShowsTheWindow("deleted");
    feed.removeSink(out);
}

// Pages draw the running time themselves: with as many decimals as the window's running time,
// also where the firmware keeps it at hundredths whatever precision was chosen.
TEST_P(FeedAndWindow, TheFeedsClockHasTheWindowsDecimals) {
    // Each version starts afresh from an ini with that version as Typ and LED Format=1, so the
    // chosen format is the same for all of them.
    for (const int verze : {456, 458, 462, 463}) {
        SCOPED_TRACE(verze);
        writeIni(QStringLiteral("[Cas]\nTyp=%1\n[LED]\nFormat=1\n").arg(verze).toUtf8());
        start(GetParam());
        pickPortAndGreet(*frm, *this, QStringLiteral("COM1"), verze, {0x51, 0xA1, 0xAE});
        frm->subscribe(feed);
        feed.addSink(out);
        device({0xAB});
        time.advance(1234);
        const QString running = ui<QLabel>("lblCas")->text().trimmed();
        ASSERT_TRUE(running.contains(QLatin1Char(','))) << running.toStdString();
        // Counts digits after the comma; for "1,234" that is 5 - 1 - 1 = 3.
        const auto decimals = running.size() - running.indexOf(QLatin1Char(',')) - 1;
        EXPECT_EQ(json(out.lastBoard)["board"]["clock"]["decimals"].toInt(), decimals);
        // Removed so the next version's fresh start adds it without a duplicate.
        feed.removeSink(out);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, FeedAndWindow,
                         testing::Values(Edition::Difference, Edition::FourSplit),
                         [](const auto& info) {
                             // Names the instances after their edition.
                             return info.param == Edition::Difference ? "Difference" : "FourSplit";
                         });

} // namespace
