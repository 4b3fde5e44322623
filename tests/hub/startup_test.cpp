// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "hub_fixture.h"
#include "settings_file.h"

using namespace zorvat;

namespace {

// True when only pnlReklama and pnlUvod are shown and pnlCas, pnlUloz and pnl_ext are all hidden.
bool introState(const TfrmCas& f) {
    return !control(f, "pnlReklama")->isHidden() && !control(f, "pnlUvod")->isHidden() &&
           control(f, "pnlCas")->isHidden() && control(f, "pnlUloz")->isHidden() &&
           control(f, "pnl_ext")->isHidden();
}

} // namespace

using Startup = Hub;

TEST_F(Startup, FirstStartWithoutSettingsFile) {
    start();
    // Without a settings file, the main window sits at (0,10) at 462×328, and the LED window has
    // the same size at x 450, hidden.
    EXPECT_EQ(frm->frameGeometry(), QRect(0, 10, 462, 328));
    EXPECT_EQ(frm->frmLED()->frameGeometry(), QRect(450, 10, 462, 328));
    EXPECT_TRUE(frm->frmLED()->isHidden());
    // The default version 454 is the first list entry; it hides the precision list and gives the
    // format 888,88 and a maxTime of 999999.
    EXPECT_EQ(frm->state().verze, 454);
    EXPECT_EQ(ui<QComboBox>("CBverze")->currentIndex(), 0);
    EXPECT_EQ(ui<QComboBox>("CBFormat")->currentIndex(), 0);
    EXPECT_TRUE(ui<QComboBox>("CBFormat")->isHidden());
    EXPECT_TRUE(ui<AutoSizeLabel>("lblFormatC")->isHidden());
    EXPECT_EQ(ui<QComboBox>("CBformat_casu")->currentIndex(), 0);
    EXPECT_EQ(ui<QComboBox>("CBmezicasy")->currentIndex(), 0);
    EXPECT_EQ(frm->state().BCas(), 3);
    // BCas 3 and pocetB_Uvod 5 come with 454; 458 gives 4 and 3 in StoredSettingsAreApplied.
    EXPECT_EQ(frm->state().pocetB_Uvod(), 5);
    EXPECT_EQ(frm->state().maxTime(), 999999);
    EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(), QStringLiteral("Formát času: 888,88"));
    EXPECT_EQ(ui<QLabel>("lblTyp")->text(), QStringLiteral("Měří: 1-2 štafety, 1 útok, přípravu"));
    EXPECT_TRUE(introState(*frm));
    EXPECT_EQ(ui<AutoSizeLabel>("lblUvod")->text(),
              QStringLiteral("Vyberte komunikační port a zapněte časomíru:"));
    EXPECT_EQ(ui<AutoSizeLabel>("lblUvod1")->text(), QString());
    // The probe lists what could be opened, selects nothing and leaves no port open.
    ASSERT_EQ(ui<QComboBox>("CBUvod")->count(), 2);
    EXPECT_EQ(ui<QComboBox>("CBUvod")->itemText(0), QStringLiteral("COM1"));
    EXPECT_EQ(ui<QComboBox>("CBUvod")->itemText(1), QStringLiteral("COM3"));
    // Index -1: the probe selects none of the listed ports.
    EXPECT_EQ(ui<QComboBox>("CBUvod")->currentIndex(), -1);
    EXPECT_FALSE(serial.isOpen());
    // Nothing ticks while nothing happens.
    EXPECT_EQ(time.enabledTimers(), 0);
}

TEST_F(Startup, VersionStepTellsTheCompanionOncePerRunOfItsListSync) {
    start(Edition::Difference);
    // The Difference edition sends the same version message twice during start and the four-split
    // edition sends it once. With companion.present false, nothing is sent.
    EXPECT_EQ(companion.sent, (std::vector<std::array<qint32, 3>>{{1494, 454, 0}, {1494, 454, 0}}));
    companion.sent.clear();
    start(Edition::FourSplit);
    EXPECT_EQ(companion.sent, (std::vector<std::array<qint32, 3>>{{1494, 454, 0}}));
    companion.sent.clear();
    companion.present = false;
    start(Edition::Difference);
    EXPECT_TRUE(companion.sent.empty());
}

TEST_F(Startup, PortsHeldElsewhereOrAboveTenAreNotListed) {
    // COM2 is held elsewhere and COM11 lies above ten, so only COM10 is listed.
    serial.existing = {QStringLiteral("COM2"), QStringLiteral("COM10"), QStringLiteral("COM11")};
    serial.heldElsewhere = {QStringLiteral("COM2")};
    start();
    ASSERT_EQ(ui<QComboBox>("CBUvod")->count(), 1);
    EXPECT_EQ(ui<QComboBox>("CBUvod")->itemText(0), QStringLiteral("COM10"));
}

TEST_F(Startup, StoredSettingsAreApplied) {
    // The settings cover both windows, the version, both clipboard lists and the four captions.
    // Left=-20 checks that an off-screen coordinate is kept as it is.
    writeIni(
        "[Cas]\nLeft=-20\nTop=150\nWidth=500\nHeight=400\nTyp=458\n"
        "[Clip]\nformat=1\nmezi=5\n"
        "[LED]\nFormat=1\nM0=Sání\nM1=Rozdělovač\nM2=\nMR=Ještě delší popisek než dvacet znaků\n"
        "Left=100\nTop=200\nWidth=800\nHeight=600\n");
    start();
    EXPECT_EQ(frm->frameGeometry(), QRect(-20, 150, 500, 400));
    EXPECT_EQ(frm->frmLED()->frameGeometry(), QRect(100, 200, 800, 600));
    EXPECT_EQ(frm->state().verze, 458);
    // Typ 458 selects list entry 3 and shows the precision list, which takes its stored index 1.
    EXPECT_EQ(ui<QComboBox>("CBverze")->currentIndex(), 3);
    EXPECT_EQ(frm->state().BCas(), 4);
    EXPECT_EQ(frm->state().pocetB_Uvod(), 3);
    EXPECT_FALSE(ui<QComboBox>("CBFormat")->isHidden());
    EXPECT_EQ(ui<QComboBox>("CBFormat")->currentIndex(), 1);
    EXPECT_EQ(ui<QComboBox>("CBformat_casu")->currentIndex(), 1);
    // mezi=5 has no list entry, so CBmezicasy ends with no selection rather than a clamped one.
    EXPECT_EQ(ui<QComboBox>("CBmezicasy")->currentIndex(), -1);
    EXPECT_EQ(ui<QLineEdit>("edtM0")->text(), QStringLiteral("Sání"));
    EXPECT_EQ(ui<QLineEdit>("edtM1")->text(), QStringLiteral("Rozdělovač"));
    // Typing limits do not cut what the program sets.
    EXPECT_EQ(ui<QLineEdit>("edtMR")->text(),
              QStringLiteral("Ještě delší popisek než dvacet znaků"));
}

TEST_F(Startup, StoredThousandthsSurviveAVersionThatHidesThePrecisionList) {
    // 454 hides the precision list, yet the stored index 1 stays selected.
    writeIni("[Cas]\nTyp=454\n[LED]\nFormat=1\n");
    start();
    EXPECT_TRUE(ui<QComboBox>("CBFormat")->isHidden());
    EXPECT_EQ(ui<QComboBox>("CBFormat")->currentIndex(), 1);
}

TEST_F(Startup, FirstCloseWritesEveryKeyInOrder) {
    start();
    ASSERT_TRUE(closeWindow());
    // The exact text fixes the section order LED, Cas, Clip, the key order within each section and
    // the two blank lines after a section. Any change to the write order fails here.
    EXPECT_EQ(
        QString::fromUtf8(readIni()),
        QStringLiteral("[LED]\nFormat=0\nM0=\nM1=\nM2=\nMR=\nLeft=450\nHeight=328\nTop=10\n"
                       "Width=462\n\n\n[Cas]\nLeft=0\nHeight=328\nTop=10\nWidth=462\nTyp=454\n\n\n"
                       "[Clip]\nformat=0\nmezi=0\n"));
}

TEST_F(Startup, CloseKeepsUnknownKeysAndWritesMinusOneForNoSelection) {
    // A comment line, an unknown section, and a section spelled [clip] holding an out-of-range
    // FORMAT=7 and an unknown key.
    writeIni("; kept\n[Extra]\nfoo=bar\n[clip]\nFORMAT=7\nother=x\n");
    start();
    // FORMAT=7 matches no entry and leaves no selection, which the close writes back as -1.
    EXPECT_EQ(ui<QComboBox>("CBformat_casu")->currentIndex(), -1);
    ASSERT_TRUE(closeWindow());
    SettingsFile ini(iniPath());
    // Reading "Clip" finds the value written into [clip], so section and key names match
    // regardless of case. The default 99 would show that the key is missing.
    EXPECT_EQ(ini.readInt("Clip", "format", 99), -1);
    EXPECT_EQ(ini.readString("Extra", "foo"), QStringLiteral("bar"));
    EXPECT_EQ(ini.readString("Clip", "other"), QStringLiteral("x"));
    const QByteArray text = readIni();
    // The comment, the unknown keys and the original section order survive, and [LED] is added
    // after them.
    EXPECT_TRUE(text.startsWith("; kept\n")) << text.toStdString();
    EXPECT_LT(text.indexOf("[Extra]"), text.indexOf("[clip]"));
    EXPECT_LT(text.indexOf("[clip]"), text.indexOf("[LED]"));
}

TEST_F(Startup, UnknownVersionNumbersFollowTheEdition) {
    // Difference edition: 470 leaves the list without a selection, so it is not written back.
    writeIni("[Cas]\nTyp=470\n");
    // In the Difference edition Typ 470 matches no entry. This gives no selection, nothing after
    // the format colon, BCas 3 and a shown precision list.
    start(Edition::Difference);
    EXPECT_EQ(ui<QComboBox>("CBverze")->currentIndex(), -1);
    EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(), QStringLiteral("Formát času: "));
    EXPECT_EQ(frm->state().BCas(), 3);
    EXPECT_FALSE(ui<QComboBox>("CBFormat")->isHidden());
    ASSERT_TRUE(closeWindow());
    // With nothing selected, the stored 470 is written back unchanged.
    EXPECT_EQ(SettingsFile(iniPath()).readInt("Cas", "Typ", 0), 470);

    // Four-split edition: 470 is unknown, the first entry stays and 454 is stored.
    start(Edition::FourSplit);
    // The four-split edition keeps verze 470 in its state but selects entry 0. It shows 454's
    // format and hides the precision list, and the close then writes 454.
    EXPECT_EQ(frm->state().verze, 470);
    EXPECT_EQ(ui<QComboBox>("CBverze")->currentIndex(), 0);
    EXPECT_EQ(ui<AutoSizeLabel>("lblFormat")->text(), QStringLiteral("Formát času: 888,88"));
    EXPECT_TRUE(ui<QComboBox>("CBFormat")->isHidden());
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(SettingsFile(iniPath()).readInt("Cas", "Typ", 0), 454);
}

// The first failed close keeps the window open with the error; the second one closes it
// without writing again, so the timekeeper can always quit.
TEST_F(Startup, AFailedWriteKeepsTheWindowOpenOnceAndTheNextCloseQuits) {
    // Two paths that cannot be written: one inside a folder that does not exist, and one whose
    // name a folder already takes.
    for (const char* where : {"missing/kq.ini", "kq.ini-folder"}) {
        SCOPED_TRACE(where);
        const QString path = dir.filePath(QString::fromLatin1(where));
        if (QString::fromLatin1(where).endsWith(QLatin1String("folder"))) {
            // Creates the folder that stands where the file should be written.
            ASSERT_TRUE(QDir(dir.path()).mkpath(path));
        }
        errors.shown.clear();
        start(Edition::Difference, path);
        // An open port shows that the failed close still closes it, as serial.closes counts.
        pickPort(QStringLiteral("COM1"));
        ASSERT_TRUE(serial.isOpen());
        const int closesBefore = serial.closes;
        frm->show();
        // A failed write makes closeWindow return false. The window stays visible, and one error
        // names the path with native separators.
        EXPECT_FALSE(closeWindow());
        EXPECT_TRUE(frm->isVisible());
        const QStringList error{
            QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path))};
        EXPECT_EQ(errors.shown, error);
        EXPECT_EQ(serial.closes, closesBefore + 1);
        // The second close succeeds and hides the window; it shows no second error and does not
        // close the port again.
        EXPECT_TRUE(closeWindow());
        EXPECT_FALSE(frm->isVisible());
        EXPECT_EQ(errors.shown, error) << "the second close does not try again";
        EXPECT_EQ(serial.closes, closesBefore + 1) << "the port is closed once";
    }
}

// Qt's edit boxes cut a text at 32,767 characters; captions the program sets are kept whole.
TEST_F(Startup, CaptionsLongerThanAnEditBoxNormallyTakesAreKeptWhole) {
    // 40,005 characters, beyond Qt's 32,767 limit, with an ending that would be lost if the text
    // were cut.
    const QString caption = QString(40000, QLatin1Char('x')) + QStringLiteral("konec");
    writeIni("[LED]\nM0=" + caption.toUtf8() + "\nMR=" + caption.toUtf8() + "\n");
    start();
    // Compared as lengths first: a failure should not print 40,000 characters.
    for (const QLineEdit* edit : {ui<QLineEdit>("edtM0"), ui<QLineEdit>("edtMR")}) {
        EXPECT_EQ(edit->text().size(), caption.size());
        EXPECT_TRUE(edit->text() == caption);
    }
    ASSERT_TRUE(closeWindow());
    SettingsFile ini(iniPath());
    // After the close, the written file holds both captions whole.
    for (const char* key : {"M0", "MR"})
        EXPECT_TRUE(ini.readString("LED", key) == caption) << key;
}
