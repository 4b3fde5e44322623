// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_fixture.h"

#include <QApplication>

using namespace zorvat;

using Sent = std::vector<std::array<qint32, 3>>;
using VersionStep = Hub;
using VersionStepOnLine = Device;

// A version picked before the greeting runs the whole version step in either edition: its
// parameters, the precision list, the format caption and the companion follow at once, and
// closing keeps it for the next start.
TEST_F(VersionStep, AVersionPickRunsTheVersionStep) {
    // Each edition starts from Typ 456, which shows the precision list, so picking 454 must hide
    // it.
    for (const Edition edition : {Edition::Difference, Edition::FourSplit}) {
        SCOPED_TRACE(edition == Edition::Difference ? "difference" : "four-split");
        writeIni("[Cas]\nTyp=456\n");
        start(edition);
        ASSERT_FALSE(ui<QComboBox>("CBFormat")->isHidden());
        // Marks lblCas so the test can see whether the pick empties the times.
        ui<QLabel>("lblCas")->setText(QStringLiteral("x"));
        companion.sent.clear();
        pick(ui<QComboBox>("CBverze"), 0); // "4,54"
        EXPECT_EQ(frm->state().verze, 454);
        EXPECT_EQ(frm->state().BCas(), 3);
        EXPECT_EQ(frm->state().pocetB_Uvod(), 5);
        EXPECT_TRUE(ui<QComboBox>("CBFormat")->isHidden());
        EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(), QStringLiteral("Formát času: 888,88"));
        // As at start, the Difference edition tells the companion twice and the four-split edition
        // once.
        const Sent told = edition == Edition::Difference ? Sent{{1494, 454, 0}, {1494, 454, 0}}
                                                         : Sent{{1494, 454, 0}};
        EXPECT_EQ(companion.sent, told);
        // Only the four-split edition clears lblCas on a version pick.
        if (edition == Edition::FourSplit) {
            EXPECT_EQ(ui<QLabel>("lblCas")->text(), QString()) << "the times emptied";
        }

        pick(ui<QComboBox>("CBverze"), 8); // "4,68"
        // 4,68 lowers maxTime to 199999, against 999999 for 454.
        EXPECT_EQ(frm->state().maxTime(), 199999);
        // A precision change keeps the version picked.
        pick(ui<QComboBox>("CBFormat"), 1);
        EXPECT_EQ(ui<QComboBox>("CBverze")->currentIndex(), 8);
        // With thousandths the caption gains a digit: 188,888 for 4,68.
        EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(), QStringLiteral("Formát času: 188,888"));

        // Entry 3 is 458. After a restart it comes back with pocetB_Uvod 3, so the close stored
        // it.
        pick(ui<QComboBox>("CBverze"), 3);
        ASSERT_TRUE(closeWindow());
        start(edition);
        EXPECT_EQ(frm->state().verze, 458);
        EXPECT_EQ(frm->state().pocetB_Uvod(), 3);
    }
}

// The greeting and the attempt that follow a pick are read as the picked firmware sends them.
TEST_F(VersionStepOnLine, AnAttemptAfterAVersionPickIsReadWithIt) {
    // Each case gives the version stored in the file, the version picked, its list index, the time
    // command the device sends, the results row expected and the companion messages.
    const struct {
        int stored, picked, item;
        std::vector<std::uint8_t> timeCommand;
        const char* result;
        Sent sent;
    } cases[] = {
        {454, 458, 3, {0xBA, 0x02, 0x01, 0x23, 0x45}, "1 12,34", {{1491, 6, 12345}}},
        {458, 454, 0, {0xBA, 0x21, 0x23, 0x45}, "1 123,45", {{1491, 6, 12345}}},
    };
    // Both cases send 12345 to the companion, from commands of different lengths. The row reads
    // 12,34 after picking 458 and 123,45 after picking 454.
    for (const Edition edition : {Edition::Difference, Edition::FourSplit}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (edition == Edition::Difference ? "d " : "q ")
                                            << c.stored << " -> " << c.picked);
            // The stored version differs from the picked one, so the pick really changes how bytes
            // are read.
            writeIni(QStringLiteral("[Cas]\nTyp=%1\n").arg(c.stored).toUtf8());
            start(edition);
            pick(ui<QComboBox>("CBverze"), c.item);
            // The greeting carries the picked version, matching what the pick set up.
            pickPortAndGreet(*frm, *this, QStringLiteral("COM1"), c.picked, {0x51, 0xA1, 0xAE});
            ASSERT_FALSE(ui<QFrame>("pnlCas")->isHidden()) << "the device did not greet";
            EXPECT_EQ(ui<QLabel>("lblDraha")->text(), QStringLiteral("Jedna dráha"));
            companion.sent.clear();
            // The 10 ms advance lets the fed bytes be read before the results are compared.
            serial.feed(c.timeCommand.begin(), c.timeCommand.end());
            time.advance(10);
            // The first results row stays empty and the time lands in the second.
            EXPECT_EQ(results(), (QStringList{QString(), QString::fromUtf8(c.result)}));
            EXPECT_EQ(companion.sent, c.sent);
        }
    }
}

TEST_F(VersionStepOnLine, PrecisionChangeStopsTheClockAndTellsTheCompanion) {
    greet(468, 0x51, Edition::FourSplit);
    frm->show();
    frm->activateWindow();
    // The moving text moves and an attempt runs.
    ui<QLineEdit>("edtText")->setFocus();
    QApplication::processEvents();
    ui<QLineEdit>("edtText")->setText(QStringLiteral("Vítejte"));
    ui<QLineEdit>("edtSDH")->setFocus();
    QApplication::processEvents();
    // Starts the attempt, so both the clock timer and the moving-text timer run before the pick.
    device({0xAB});
    ASSERT_TRUE(frm->state().t_cas);
    ASSERT_TRUE(frm->state().t_posun);
    companion.sent.clear();
    // Picking thousandths stops both timers and gives maxTime 199999 and the caption 188,888. It
    // also sends one companion message whose last field is 1, where the start messages carried 0.
    pick(ui<QComboBox>("CBFormat"), 1);
    EXPECT_FALSE(frm->state().t_cas);
    EXPECT_FALSE(frm->state().t_posun);
    EXPECT_EQ(frm->state().maxTime(), 199999);
    EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(), QStringLiteral("Formát času: 188,888"));
    EXPECT_EQ(companion.sent, (Sent{{1494, 468, 1}}));
}

TEST_F(VersionStepOnLine, FormatCaptionFollowsTheAttackFlag) {
    greet(454, 0x51);
    // The second byte after 0x5A switches the caption to the two-part attack format; {0x5A, 0x02}
    // brings back a single time.
    device({0x5A, 0x0A});
    EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(),
              QStringLiteral("Formát času: 888,88L 888,88"));
    device({0x5A, 0x02});
    EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(), QStringLiteral("Formát času: 888,88"));
}
