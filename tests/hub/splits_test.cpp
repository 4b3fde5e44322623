// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

using namespace zorvat;

// Fixture on top of Device that brings a greeted device into a running attempt and takes splits at
// exact times on the fake clock.
class Splits : public Device {
protected:
    // Greets with version 458 and chooses the precision index: 0 gives hundredths such as "10,00",
    // 1 gives thousandths such as "1,500". It then fills the four captions and sends {0xAB}, after
    // which the attempt runs. companion.sent is cleared last, so tests see only the messages the
    // splits cause.
    void startAttempt(Edition edition, int precision) {
        greet(458, 0x51, edition);
        pick(ui<QComboBox>("CBFormat"), precision);
        ui<QLineEdit>("edtM0")->setText(QStringLiteral("Sání"));
        ui<QLineEdit>("edtM1")->setText(QStringLiteral("Koš"));
        ui<QLineEdit>("edtM2")->setText(QStringLiteral("Voda"));
        ui<QLineEdit>("edtMR")->setText(QStringLiteral("Rozdíl"));
        device({0xAB});
        companion.sent.clear();
    }
    // Moves the clock to exactly msAfterStart after the attempt's start. For example, with the
    // start at 1000 and now at 1200, a press at 500 advances by 300. Presses must come in rising
    // order, or the step would be negative.
    void pressAt(qint64 msAfterStart) {
        time.advance(frm->state().startMonotonicMs + msAfterStart - time.monotonicMs());
        // After the start command the focus is on the results list.
        pressSpace(*frm);
    }
    // Copies the board's row times into a QStringList so a whole board compares in one EXPECT_EQ.
    QStringList boardTimes() const {
        const auto t = frm->board().rowTimes();
        return {t.begin(), t.end()};
    }
};

TEST_F(Splits, DifferenceEditionThreePressesAndTheDifference) {
    startAttempt(Edition::Difference, 0);
    // At hundredths, 10004 ms shows as 10,00 and is sent as 1000.
    pressAt(10004);
    pressAt(15204);
    // The companion gets one message per split as it is taken, numbered 1 and 2.
    EXPECT_EQ(companion.sent, (Sent{{1495, 1, 1000}, {1495, 2, 1520}}));
    // 31049 ms rounds to 31,05 (3105). The fourth row is the difference 3105 − 1520 = 1585, shown
    // as 15,85 and sent as a fourth message without a fourth press.
    pressAt(31049);
    EXPECT_EQ(boardTimes(), (QStringList{QStringLiteral("10,00"), QStringLiteral("15,20"),
                                         QStringLiteral("31,05"), QStringLiteral("15,85")}));
    EXPECT_EQ(companion.sent,
              (Sent{{1495, 1, 1000}, {1495, 2, 1520}, {1495, 3, 3105}, {1495, 4, 1585}}));
    // The captions typed into the edit boxes reach the LED window, the board's rows and the side
    // labels, which put the caption before the time.
    EXPECT_EQ(control<QLabel>(*frm->frmLED(), "lblM0")->text(), QStringLiteral("Sání"));
    EXPECT_EQ(control<QLabel>(*frm->frmLED(), "lblMR")->text(), QStringLiteral("Rozdíl"));
    EXPECT_EQ(frm->board().rows[0].caption, QStringLiteral("Sání"));
    EXPECT_EQ(ui<AutoSizeLabel>("lblM0C")->text(), QStringLiteral("Sání: 10,00"));
    EXPECT_EQ(ui<AutoSizeLabel>("lblMRC")->text(), QStringLiteral("Rozdíl: 15,85"));
    EXPECT_FALSE(ui<AutoSizeLabel>("lblMRC")->isHidden());
    // A press after the difference has been taken adds no message.
    pressAt(40000);
    EXPECT_EQ(companion.sent.size(), 4u);
    // The reset empties the rows and hides the side labels; the next attempt starts over.
    device({0xAA});
    EXPECT_EQ(boardTimes(), QStringList(4, QString()));
    EXPECT_TRUE(ui<AutoSizeLabel>("lblM0C")->isHidden());
}

TEST_F(Splits, FourSplitEditionFourPressesAtThousandths) {
    // Precision index 1 shows every time in thousandths.
    startAttempt(Edition::FourSplit, 1);
    pressAt(1500);
    EXPECT_FALSE(frm->board().startBanner) << "a split hides the banner";
    pressAt(2250);
    pressAt(3000);
    pressAt(4125);
    EXPECT_EQ(boardTimes(), (QStringList{QStringLiteral("1,500"), QStringLiteral("2,250"),
                                         QStringLiteral("3,000"), QStringLiteral("4,125")}));
    // The first three messages carry the board times. The fourth carries 750, not the 4125 that
    // the board and the side label show.
    EXPECT_EQ(companion.sent,
              (Sent{{1495, 1, 1500}, {1495, 2, 2250}, {1495, 3, 3000}, {1495, 4, 750}}));
    EXPECT_EQ(ui<AutoSizeLabel>("lblMRC")->text(), QStringLiteral("Rozdíl: 4,125"));
}

TEST_F(Splits, SpaceReachesTheSplitFromTheResultsListAndTheBoard) {
    startAttempt(Edition::Difference, 1);
    // Puts the clock 50 ms after the start, so the first split reads 0,050 at thousandths.
    time.advance(50 + frm->state().startMonotonicMs - time.monotonicMs());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    // Shift+Space sent to the results combo box takes the split and does not open its list.
    QApplication::sendEvent(ui<QComboBox>("CBCas"), &press);
    EXPECT_EQ(frm->board().rowTimes()[0], QStringLiteral("0,050"));
    EXPECT_TRUE(frm->board().startBanner) << "the difference edition keeps the banner";
    EXPECT_FALSE(ui<QComboBox>("CBCas")->view()->isVisible())
        << "the space bar must not open the list";
    // The same event sent to the LED window takes the second split.
    QApplication::sendEvent(frm->frmLED(), &press);
    EXPECT_FALSE(frm->board().rowTimes()[1].isEmpty());
}

TEST_F(Splits, NoSplitWhileTheClockStands) {
    greet(458, 0x51);
    // Without the start command the clock stands, so Space fills no row and tells the companion
    // nothing.
    frm->FormKeyDown(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(frm->board().rowTimes()[0], QString());
    EXPECT_TRUE(companion.sent.empty());
}

// A key typed into an edit box belongs to that box alone, whatever the modifiers; a key the
// box leaves unused (Ctrl+Space) must not travel on to the window and take a split.
TEST_F(Splits, ASpaceTypedIntoAnEditBoxTakesNoSplit) {
    startAttempt(Edition::Difference, 0);
    ui<QLineEdit>("edtM0")->setFocus();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier,
          Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::MetaModifier)}) {
        // The trace prints the modifier bits, so a failure names the combination that caused it.
        SCOPED_TRACE(modifiers.toInt());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, modifiers, QStringLiteral(" "));
        QApplication::sendEvent(ui<QLineEdit>("edtM0"), &press);
        // Checked after each press: no row filled and no message sent.
        EXPECT_EQ(boardTimes(), QStringList(4, QString()));
        EXPECT_TRUE(companion.sent.empty());
    }
}
