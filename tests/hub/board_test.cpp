// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_fixture.h"

#include <QApplication>
#include <QMenu>

using namespace zorvat;

using Board = Device;

// The board button toggles the window; closing the window unchecks the button, and text typed
// while it is hidden is applied only at the next showing.
TEST_F(Board, ToggleShowsAndHidesAndClosingRaisesTheButton) {
    start();
    frm->show();
    ui<QPushButton>("SB_zobr")->click();
    EXPECT_TRUE(frm->frmLED()->isVisible());
    ui<QLineEdit>("edtSDH")->setText(QStringLiteral("SDH Zorvatice"));
    EXPECT_EQ(control<QLabel>(*frm->frmLED(), "lblSDH")->text(), QStringLiteral("SDH Zorvatice"));
    frm->frmLED()->close();
    EXPECT_FALSE(frm->frmLED()->isVisible());
    EXPECT_FALSE(ui<QPushButton>("SB_zobr")->isChecked());
    // Captions typed while hidden are taken at the next showing.
    ui<QLineEdit>("edtSDH")->setText(QStringLiteral("Hidden"));
    EXPECT_EQ(control<QLabel>(*frm->frmLED(), "lblSDH")->text(), QStringLiteral("SDH Zorvatice"));
    ui<QPushButton>("SB_zobr")->click();
    EXPECT_EQ(control<QLabel>(*frm->frmLED(), "lblSDH")->text(), QStringLiteral("Hidden"));
    ui<QPushButton>("SB_zobr")->click();
    EXPECT_FALSE(frm->frmLED()->isVisible());
}

TEST_F(Board, RunningTimeTicksAndStopsAtTheLimit) {
    greet(457, 0x51); // limit 99 999 ms
    // Index 1 shows thousandths here, so 1234 ms reads as five characters starting with "1,2".
    pick(ui<QComboBox>("CBFormat"), 1);
    device({0xAB});
    time.advance(1234);
    const QString shown = ui<QLabel>("lblCas")->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1,2"))) << shown.toStdString();
    EXPECT_EQ(shown.size(), 5);
    // 20 ms short of the limit the clock still runs; passing it stops the clock, hides DXCas1 and
    // shows the limit itself.
    time.advance(99999 - 1234 - 20);
    EXPECT_TRUE(frm->state().t_cas);
    time.advance(100);
    EXPECT_FALSE(frm->state().t_cas);
    EXPECT_TRUE(ui<TimeSurface>("DXCas1")->isHidden());
    EXPECT_EQ(ui<QLabel>("lblCas")->text(), QStringLiteral("99,999"));
}

TEST_F(Board, HundredthsOnlyVersionsCutTheThousandths) {
    greet(454, 0x51);
    // On this version the stored index 1 still gives hundredths: 1000 ms shows as four characters.
    ui<QComboBox>("CBFormat")
        ->setCurrentIndex(1); // stored "tisíciny" on a version that hides the list
    device({0xAB});
    time.advance(1000);
    EXPECT_EQ(ui<QLabel>("lblCas")->text().size(), 4) << ui<QLabel>("lblCas")->text().toStdString();
}

TEST_F(Board, MovingTextRunsFromLeavingTheBoxUntilEnteringIt) {
    greet(466, 0x51);
    frm->show();
    frm->activateWindow();
    ui<QLineEdit>("edtText")->setFocus();
    // Lets the focus change be delivered, as the moving text starts and stops on leaving and
    // entering the box.
    QApplication::processEvents();
    EXPECT_FALSE(frm->state().t_posun);
    ui<QLineEdit>("edtText")->setText(QStringLiteral("Vítejte"));
    ui<QLineEdit>("edtSDH")->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(frm->state().t_posun);
    EXPECT_EQ(frm->board().movingText, QStringLiteral("Vítejte"));
    const int first = frm->frmLED()->scrollPosition();
    time.advance(160);
    // 160 ms moves 10 pixels, one pixel per 16 ms tick.
    EXPECT_EQ(frm->frmLED()->scrollPosition(), first - 10) << "one pixel per frame tick";
    ui<QLineEdit>("edtText")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(frm->state().t_posun);
    time.advance(160);
    // Once stopped, the position holds while time passes.
    EXPECT_EQ(frm->frmLED()->scrollPosition(), first - 10);
}

// The board button keeps its place and its click; its right button opens the network dialog.
TEST_F(Board, TheBoardButtonsMenuOpensTheNetworkDialog) {
    start();
    QPushButton* button = ui<QPushButton>("SB_zobr");
    const QRect place = button->geometry();
    // The context menu policy is checked before setNetworkBoardDialog is called.
    EXPECT_EQ(button->contextMenuPolicy(), Qt::DefaultContextMenu) << "no menu until given one";
    int opened = 0;
    frm->setNetworkBoardDialog([&opened] { ++opened; });
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("tabule v síti")))
        << button->toolTip().toStdString();
    // Emits the signal directly instead of sending a right click.
    emit button->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = frm->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Tabule v síti…"));
    menu->actions()[0]->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(button->geometry(), place);
    EXPECT_FALSE(button->isChecked()) << "the menu does not toggle the board";
}

namespace {

// Keeps every board published through the AttemptEvents seam, in order.
class BoardFeedRecorder final : public AttemptEvents {
public:
    void boardChanged(const BoardContent& board) override { seen.push_back(board); }
    std::vector<BoardContent> seen;
};

class BoardFeed : public Device, public testing::WithParamInterface<Edition> {
protected:
    // What the seam last carried is the model's content, and the board window shows it.
    void expectSeamAndWindowAgree() {
        ASSERT_FALSE(feed.seen.empty());
        const BoardContent& board = frm->board();
        EXPECT_EQ(feed.seen.back(), board);
        for (std::size_t i = 1; i < feed.seen.size(); ++i)
            EXPECT_NE(feed.seen[i], feed.seen[i - 1]) << "published without a change";
        const TfrmLED& w = *frm->frmLED();
        const char* captions[] = {"lblM0", "lblM1", "lblM2", "lblMR"};
        const char* times[] = {"lblCas0", "lblCas1", "lblCas2", "lblCas3"};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(control<QLabel>(w, captions[r])->text(), board.rows[r].caption) << r;
            EXPECT_EQ(control<QLabel>(w, times[r])->text(), board.rows[r].time) << r;
        }
        EXPECT_EQ(control<QLabel>(w, "lblSDH")->text(), board.team);
        EXPECT_EQ(!control<QLabel>(w, "pnlStart")->isHidden(), board.startBanner);
    }
    BoardFeedRecorder feed;
};

TEST_P(BoardFeed, EveryChangeReachesTheSeamAsTheBoardWindowShowsIt) {
    const Edition edition = GetParam();
    greet(458, 0x51, edition);
    frm->subscribe(feed);
    frm->show();
    ui<QPushButton>("SB_zobr")->click();

    ui<QLineEdit>("edtSDH")->setText(QStringLiteral("SDH Zorvatice"));
    ui<QLineEdit>("edtM0")->setText(QStringLiteral("Sání"));
    expectSeamAndWindowAgree();
    EXPECT_EQ(frm->board().captions[0], QStringLiteral("Sání"));

    device({0xAB});
    expectSeamAndWindowAgree();
    // A reference to the model's content, so the checks after each later step see its current
    // values.
    const BoardContent& board = frm->board();
    EXPECT_TRUE(board.startBanner);
    EXPECT_TRUE(board.clockRunning);
    // The clock takes its start from the window's recorded start, in both time bases.
    EXPECT_EQ(board.clock.monotonicMs, frm->state().startMonotonicMs);
    EXPECT_EQ(board.clock.wallMs, frm->state().StartKQ.toMSecsSinceEpoch());

    frm->FormKeyDown(Qt::Key_Space, Qt::NoModifier, frm->state().startMonotonicMs + 1000);
    expectSeamAndWindowAgree();
    EXPECT_EQ(board.rows[0], (BoardRow{QStringLiteral("Sání"), QStringLiteral("1,00")}));
    // Only the four-split edition takes the banner down at the first split.
    EXPECT_EQ(board.startBanner, edition == Edition::Difference)
        << "the four-split edition's first split takes the banner down";

    time.advance(2000);
    expectSeamAndWindowAgree();
    EXPECT_FALSE(board.startBanner) << "two seconds after the start";

    deviceTime(0x02, 0x01, 0x23, 0x45);
    expectSeamAndWindowAgree();
    EXPECT_FALSE(board.clockRunning);
    // After the final times the clock stops but keeps its start.
    EXPECT_EQ(board.clock.monotonicMs, frm->state().startMonotonicMs) << "the start stays known";

    const std::size_t before = feed.seen.size();
    device({0xAA});
    expectSeamAndWindowAgree();
    // The reset must publish exactly one change and leave no rows taken.
    EXPECT_EQ(feed.seen.size(), before + 1) << "a reset is one change";
    EXPECT_EQ(board.rowsTaken(), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, BoardFeed,
                         testing::Values(Edition::Difference, Edition::FourSplit),
                         [](const auto& info) {
                             // Names the instances after their edition.
                             return info.param == Edition::Difference ? "Difference" : "FourSplit";
                         });

} // namespace
