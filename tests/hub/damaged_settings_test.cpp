// SPDX-License-Identifier: GPL-3.0-or-later
// A kq.ini damaged by hand or by accident: it must neither exhaust the machine nor hang the
// start, and what could not be read is left as it was.
#include "hub_fixture.h"
#include "outer_geometry.h"
#include "settings_file.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace zorvat;

namespace {

using DamagedSettings = Hub;

std::string shown(const QRect& r) {
    return testing::PrintToString(r);
}

QRect desktop() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Each window is at most the desktop's size and at least partly on it.
TEST_F(DamagedSettings, StoredGeometryIsKeptOnTheScreen) {
    const struct {
        const char* what;
        QByteArray values;
    } cases[] = {
        {"huge", "Left=2147483647\nTop=2147483647\nWidth=2147483647\nHeight=2147483647\n"},
        {"negative", "Left=-5000\nTop=-5000\nWidth=462\nHeight=328\n"},
        {"negative size", "Left=10\nTop=10\nWidth=-400\nHeight=-2147483648\n"},
        {"far right", "Left=100000\nTop=20\nWidth=300\nHeight=200\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni("[Cas]\n" + c.values + "[LED]\n" + c.values);
        start();
        for (const QWidget* w :
             {static_cast<const QWidget*>(frm.get()), static_cast<const QWidget*>(frm->frmLED())}) {
            const QRect r = w->frameGeometry();
            EXPECT_LE(r.width(), desktop().width()) << shown(r);
            EXPECT_LE(r.height(), desktop().height()) << shown(r);
            EXPECT_GE(r.width(), kSmallestSide) << shown(r);
            EXPECT_GE(r.height(), kSmallestSide) << shown(r);
            EXPECT_GE((r & desktop()).width(), kSmallestSide) << shown(r);
            EXPECT_GE((r & desktop()).height(), kSmallestSide) << shown(r);
        }
        EXPECT_TRUE(errors.shown.isEmpty());
    }
}

TEST(OnScreens, KeepsWhatFitsAndMovesWhatIsOutOfReach) {
    const QList<QRect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        QRect stored;
        QRect placed;
    } cases[] = {
        {{100, 100, 462, 328}, {100, 100, 462, 328}},
        // On the second screen, and half off the first: both fine.
        {{2000, 50, 640, 480}, {2000, 50, 640, 480}},
        {{-200, -100, 462, 328}, {-200, -100, 462, 328}},
        // Spanning both screens is allowed; more than both is not.
        {{0, 0, 3200, 1080}, {0, 0, 3200, 1080}},
        {{0, 0, 5000, 3000}, {0, 0, 3200, 1080}},
        // Out of reach: moved onto the first screen, no further than needed.
        {{-5000, -5000, 462, 328}, {0, 0, 462, 328}},
        {{5000, 500, 300, 200}, {1620, 500, 300, 200}},
        {{100, 1070, 300, 200}, {100, 880, 300, 200}},
    };
    for (const auto& c : cases) {
        const QRect& s = c.stored;
        EXPECT_EQ(onScreens(s.left(), s.top(), s.width(), s.height(), two), c.placed) << shown(s);
    }
    EXPECT_EQ(onScreens(INT_MAX, INT_MAX, INT_MAX, INT_MAX, two), QRect(0, 0, 3200, 1080));
    EXPECT_EQ(onScreens(INT_MIN, INT_MIN, INT_MIN, INT_MIN, two), QRect(0, 0, 32, 32));
}

// A new window beside a small main window near a corner stays wholly on the screen.
TEST(BesideOwner, ANewWindowLiesWithinTheAreaCentredOnItsOwnerWherePossible) {
    const QRect area(0, 0, 1280, 1024);
    const struct {
        QRect owner;
        QSize outer;
        QRect placed;
    } cases[] = {
        {{140, 212, 1000, 600}, {400, 300}, {440, 362, 400, 300}},   // centred
        {{0, 0, 350, 250}, {1000, 600}, {0, 0, 1000, 600}},          // top left corner
        {{1100, 900, 180, 124}, {1000, 600}, {280, 424, 1000, 600}}, // bottom right corner
        {{0, 0, 350, 250}, {2000, 1500}, {0, 0, 1280, 1024}},        // bigger than the screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(besideOwner(c.outer, c.owner, area), c.placed) << shown(c.owner);
    EXPECT_EQ(besideOwner({400, 300}, {0, 0, 350, 250}, QRect(1280, 0, 1920, 1080)),
              QRect(1280, 0, 400, 300))
        << "an owner on another screen";
}

#ifndef _WIN32
// Not a regular file, or too big: the defaults apply, the timekeeper is told once, and the
// close leaves the file alone. A FIFO must not block the start.
TEST_F(DamagedSettings, AFileThatIsNotPlainSettingsIsLeftAlone) {
    const QString big = dir.filePath(QStringLiteral("big.ini"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray caption = "[LED]\nM0=" + QByteArray(2 * SettingsFile::kMostBytes, 'x');
        ASSERT_EQ(f.write(caption), caption.size());
    }
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* what;
        QString target;
        const char* reason;
    } cases[] = {
        {"/dev/zero", QStringLiteral("/dev/zero"), "není obyčejný soubor"},
        {"fifo", fifo, "není obyčejný soubor"},
        {"too big", big, "je větší než 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(iniPath());
        ASSERT_TRUE(QFile::link(c.target, iniPath()));
        errors.shown.clear();
        errors.kinds.clear();
        start();
        EXPECT_EQ(errors.shown,
                  QStringList{
                      QStringLiteral("Soubor nastavení %1 nelze přečíst: %2. Platí "
                                     "výchozí nastavení a soubor se nepřepíše.")
                          .arg(QDir::toNativeSeparators(iniPath()), QString::fromUtf8(c.reason))});
        EXPECT_EQ(errors.kinds, QList<ErrorKind>{ErrorKind::SettingsRead});
        EXPECT_EQ(frm->state().verze, 454);
        EXPECT_EQ(ui<QLineEdit>("edtM0")->text(), QString());
        frm->show();
        EXPECT_TRUE(closeWindow()) << "the close is not held up";
        EXPECT_EQ(errors.shown.size(), 1);
        EXPECT_EQ(QFileInfo(iniPath()).symLinkTarget(), QFileInfo(c.target).absoluteFilePath());
    }
    EXPECT_EQ(QFileInfo(big).size(), 2 * SettingsFile::kMostBytes + 9);
}
#endif

// A caption far beyond what any board shows reaches the labels cut.
TEST_F(DamagedSettings, AHugeCaptionIsCut) {
    writeIni("[LED]\nM1=" + QByteArray(900'000, 'x') + "\n");
    start();
    EXPECT_EQ(ui<QLineEdit>("edtM1")->text().size(), 65536);
    EXPECT_TRUE(errors.shown.isEmpty());
}

// A newcomer with no port: the list says so instead of staying blank.
TEST_F(DamagedSettings, ThePortListHintsWhenNoPortWasFound) {
    for (const bool any : {false, true}) {
        serial.existing = any ? QSet<QString>{QStringLiteral("COM2")} : QSet<QString>{};
        start();
        const auto* ports = ui<QComboBox>("CBUvod");
        EXPECT_EQ(ports->count(), any ? 1 : 0);
        EXPECT_EQ(ports->placeholderText(), any ? QString() : QStringLiteral("žádný"));
        EXPECT_EQ(ports->toolTip(),
                  any ? QString()
                      : QStringLiteral("Nenalezen žádný sériový port. Připojte převodník a "
                                       "spusťte program znovu."));
    }
}

} // namespace
