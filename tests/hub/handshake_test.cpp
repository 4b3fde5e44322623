// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "hub_fixture.h"
#include "time_surface.h"

using namespace zorvat;

namespace {

// Shown in lblUvod once the watchdog runs out with no greeting; the tests compare the whole text.
const QString kWarning = QStringLiteral(
    "Časomíra nenavázala komunikaci. Vypňete časomíru, vyberte jiný port a zapněte ji!");
// lblUvod text while no warning is up: before the watchdog runs out, after a re-pick clears the
// warning, and when the port fails to open.
const QString kPrompt = QStringLiteral("Vyberte komunikační port a zapněte časomíru:");

// True only in the running view: the advert and intro panels are hidden and the time, save and
// pnl_ext panels are shown. A test that reaches it knows a greeting was taken.
bool runState(const TfrmCas& f) {
    return control(f, "pnlReklama")->isHidden() && control(f, "pnlUvod")->isHidden() &&
           !control(f, "pnlCas")->isHidden() && !control(f, "pnlUloz")->isHidden() &&
           !control(f, "pnl_ext")->isHidden();
}

} // namespace

class Handshake : public Hub {
protected:
    // Writes kq.ini with Typ set to verze before the window starts, so the greeting is read with
    // that version's layout. Clearing sent afterwards leaves the expectations only the companion
    // messages that follow the start.
    void startWithVersion(int verze, Edition edition = Edition::Difference) {
        writeIni(QStringLiteral("[Cas]\nTyp=%1\n").arg(verze).toUtf8());
        start(edition);
        companion.sent.clear();
    }
};

// Picking a port opens it by name, configures it, sets only RTS and waits for a greeting with the
// watchdog running. Nothing is decoded until the greeting is in.
TEST_F(Handshake, PickOpensConfiguresRaisesRtsAndStartsPolling) {
    start();
    pickPort(QStringLiteral("COM3"));
    EXPECT_EQ(serial.openName, QStringLiteral("COM3"));
    EXPECT_TRUE(serial.configured);
    EXPECT_EQ(serial.lines, QStringList{QStringLiteral("RTS+")});
    EXPECT_TRUE(frm->state().awaitingGreeting());
    EXPECT_TRUE(frm->runningTimers().watchdog);
    EXPECT_FALSE(frm->state().decoding());
}

TEST_F(Handshake, NewGreetingIsStoredAsItComesWithoutReset) {
    // Version 466 takes a four-byte greeting. The first byte is not kept; the other three become
    // nast unchanged.
    startWithVersion(466);
    pickPort(QStringLiteral("COM1"));
    serial.feed({0x00, 0xDC, 0xA2, 0xAE});
    time.advance(1);
    ASSERT_TRUE(runState(*frm));
    EXPECT_EQ(frm->state().nast, (SettingsBytes{0xDC, 0xA2, 0xAE}));
    EXPECT_EQ(ui<QLabel>("lblDraha")->text(), QStringLiteral("Dva útoky"));
    EXPECT_EQ(ui<QLabel>("lblPriprava")->text(), QStringLiteral("5:30"));
    EXPECT_EQ(ui<QLabel>("lblTerce")->text(), QStringLiteral("spínací"));
    EXPECT_EQ(ui<QLabel>("lblNCas")->text(), QStringLiteral("čas: ano"));
    EXPECT_FALSE(ui<QLabel>("lblNCas")->isHidden());
    EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(),
              QStringLiteral("Formát času: 888,888L 888,888"));
    EXPECT_EQ(ui<QLabel>("lblCas")->text(), QString());
    EXPECT_EQ(ui<QLabel>("lblCasD")->text(), QString());
    // No reset for the new greeting: no time slot is ready and the automatic start stays off.
    EXPECT_EQ(frm->state().casu, 0);
    EXPECT_FALSE(ui<QPushButton>("btnAutomat")->isEnabled());
    // The third value, 220, is the first nast byte 0xDC in decimal. With 454 below it is the
    // converted first byte instead.
    EXPECT_EQ(companion.sent, (std::vector<std::array<qint32, 3>>{{1490, 466, 220}}));
    EXPECT_FALSE(frm->state().awaitingGreeting());
    EXPECT_TRUE(frm->state().decoding());
}

TEST_F(Handshake, ShortGreetingWaitsForItsLastByteThenCompletesWithWhatItHas) {
    startWithVersion(466);
    pickPort(QStringLiteral("COM1"));
    // Only two bytes have come, so after 5 ms nothing is due yet.
    serial.feed({0x00, 0x0A});
    time.advance(5);
    EXPECT_FALSE(runState(*frm));
    serial.feed({0xA1});
    // Three bytes make the greeting due; the fourth is waited for as long as a read waits.
    time.advance(1009);
    EXPECT_FALSE(runState(*frm));
    // 1009 ms after the third byte the wait is still open; the 1010th millisecond ends it.
    time.advance(1);
    ASSERT_TRUE(runState(*frm));
    // The missing last byte is filled with 0x00.
    EXPECT_EQ(frm->state().nast, (SettingsBytes{0x0A, 0xA1, 0x00}));
    EXPECT_EQ(ui<QLabel>("lblNCas")->text(), QStringLiteral("čas: Ano")) << "no time flag came";
}

TEST_F(Handshake, LastGreetingByteArrivingWithinTheWaitIsTaken) {
    startWithVersion(466);
    pickPort(QStringLiteral("COM1"));
    serial.feed({0x00, 0x0A, 0xA1});
    // 600 ms into the wait, short of the 1010 ms seen in the test above.
    time.advance(600);
    EXPECT_FALSE(runState(*frm));
    // 0xAE completes the greeting at once, with no time passing. 0xA2 after it is handled as an
    // ordinary byte, which is what changes lblTerce.
    serial.feed({0xAE, 0xA2});
    ASSERT_TRUE(runState(*frm));
    EXPECT_EQ(frm->state().nast, (SettingsBytes{0x0A, 0xA1, 0xAE}));
    EXPECT_EQ(ui<QLabel>("lblTerce")->text(), QStringLiteral("Spínací"))
        << "the byte after it is decoded";
    // The wait that ran out later changes nothing.
    time.advance(1000);
    // 600 + 1000 ms passes the 1010 ms point, yet nast keeps the byte that arrived in time.
    EXPECT_EQ(frm->state().nast, (SettingsBytes{0x0A, 0xA1, 0xAE}));
}

TEST_F(Handshake, OlderGreetingIsConvertedAndResets) {
    // Version 454 waits for a fifth byte, and the nast it stores differs from the bytes received,
    // unlike 466.
    startWithVersion(454);
    pickPort(QStringLiteral("COM1"));
    serial.feed({0x00, 0x15, 0x01, 0x00});
    time.advance(20);
    EXPECT_FALSE(runState(*frm)) << "454 waits for five bytes";
    serial.feed({0xAA});
    time.advance(1);
    ASSERT_TRUE(runState(*frm));
    // Converted bytes, not the received 0x15, 0x01, 0x00.
    EXPECT_EQ(frm->state().nast, (SettingsBytes{0x51, 0xA1, 0x00}));
    EXPECT_EQ(ui<QLabel>("lblDraha")->text(), QStringLiteral("Jedna dráha"));
    EXPECT_EQ(ui<QLabel>("lblPriprava")->text(), QStringLiteral("5:00"));
    EXPECT_EQ(ui<QLabel>("lblTerce")->text(), QStringLiteral("rozepínací"));
    EXPECT_TRUE(ui<QLabel>("lblNCas")->isHidden());
    EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(), QStringLiteral("Formát času: 888,88"));
    // The reset ran: slot 1 is next and the automatic start is armed.
    EXPECT_EQ(frm->state().casu, 1);
    EXPECT_TRUE(ui<QPushButton>("btnAutomat")->isEnabled());
    EXPECT_EQ(ui<QPushButton>("btnAutomat")->text(), QStringLiteral("Automatický start"));
    EXPECT_TRUE(ui<TimeSurface>("DXCas1")->isHidden());
    // The third value is 0x51, the first converted byte.
    EXPECT_EQ(companion.sent, (std::vector<std::array<qint32, 3>>{{1490, 454, 0x51}}));
}

TEST_F(Handshake, VersionsAboveTheListAreOlderLayoutInTheFourSplitEdition) {
    // Here 470 is handled like 454: five greeting bytes, a converted nast, and the reset that sets
    // casu to 1.
    startWithVersion(470, Edition::FourSplit);
    pickPort(QStringLiteral("COM1"));
    serial.feed({0x00, 0xCD, 0x02, 0xAE, 0xAA});
    time.advance(1);
    ASSERT_TRUE(runState(*frm));
    EXPECT_EQ(frm->state().nast, (SettingsBytes{0xDC, 0xA2, 0xAE}));
    EXPECT_TRUE(ui<QLabel>("lblNCas")->isHidden());
    EXPECT_EQ(frm->state().casu, 1);
}

TEST_F(Handshake, WatchdogWarnsFiveSecondsAfterTheFirstPick) {
    start();
    pickPort(QStringLiteral("COM1"));
    // 3000 ms of the five seconds are used up before the re-pick.
    time.advance(3000);
    // A second pick reopens the port but the watchdog keeps counting from the first.
    pickPort(QStringLiteral("COM3"));
    EXPECT_EQ(serial.openName, QStringLiteral("COM3"));
    EXPECT_EQ(serial.closes, 3); // two from the probe, one for the re-pick
    // 3000 + 1999 = 4999 ms after the first pick the prompt still shows; the next millisecond
    // reaches 5000.
    time.advance(1999);
    EXPECT_EQ(ui<AutoSizeLabel>("lblUvod")->text(), kPrompt);
    time.advance(1);
    EXPECT_EQ(ui<AutoSizeLabel>("lblUvod")->text(), kWarning);
    EXPECT_EQ(ui<AutoSizeLabel>("lblUvod1")->text(), QString());
    // After the warning the window no longer waits for a greeting, and the watchdog is stopped.
    EXPECT_FALSE(frm->state().awaitingGreeting());
    EXPECT_FALSE(frm->runningTimers().watchdog);
    EXPECT_TRUE(serial.isOpen()) << "the port stays open after the warning";

    // A greeting after the warning is not read until the user picks again.
    serial.feed({0x00, 0x15, 0x01, 0x00, 0xAA});
    // Bytes fed while no greeting is awaited are not taken as one, even after time passes.
    time.advance(100);
    EXPECT_FALSE(runState(*frm));
    pickPort(QStringLiteral("COM3"));
    EXPECT_EQ(ui<AutoSizeLabel>("lblUvod")->text(), kPrompt);
    EXPECT_TRUE(frm->state().awaitingGreeting());
    // The re-pick restarted the wait, so the same five bytes now complete a greeting.
    serial.feed({0x00, 0x15, 0x01, 0x00, 0xAA});
    time.advance(1);
    EXPECT_TRUE(runState(*frm));
}

// After a 466 greeting the watchdog still runs out at 5000 ms and stops. It does not replace the
// running view, and decoding goes on.
TEST_F(Handshake, WatchdogStillFiresOnceAfterAGreetingUnseen) {
    startWithVersion(466);
    pickPort(QStringLiteral("COM1"));
    serial.feed({0x00, 0x51, 0xA1, 0xAE});
    time.advance(1);
    ASSERT_TRUE(runState(*frm));
    time.advance(5000);
    EXPECT_FALSE(frm->runningTimers().watchdog);
    EXPECT_TRUE(runState(*frm));
    EXPECT_TRUE(frm->state().decoding());
}

TEST_F(Handshake, APortThatCannotBeOpenedStartsNothing) {
    start();
    // heldElsewhere makes opening COM1 fail.
    serial.heldElsewhere = {QStringLiteral("COM1")};
    pickPort(QStringLiteral("COM1"));
    EXPECT_FALSE(serial.isOpen());
    // A failed open leaves no greeting wait and no watchdog, and the prompt is unchanged.
    EXPECT_FALSE(frm->state().awaitingGreeting());
    EXPECT_FALSE(frm->runningTimers().watchdog);
    EXPECT_EQ(ui<AutoSizeLabel>("lblUvod")->text(), kPrompt);
    // Closing the window then has no port to close.
    ASSERT_TRUE(closeWindow());
    // The count stays at 2, so closing the window adds no close.
    EXPECT_EQ(serial.closes, 2);
}
