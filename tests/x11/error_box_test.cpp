// SPDX-License-Identifier: GPL-3.0-or-later
// Error boxes during an attempt, under a real window manager (openbox): a window manager
// activates new windows, so a box that let it would take the timekeeper's next space press.
// Run on an X server of their own (ctest's test_x11_window_manager): windows that other
// tests showed before the window manager came are not shown reliably after it.
#include "device_fixture.h"
#include "qt_error_box.h"
#include "x11_input.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

using namespace zorvat;

namespace {

// True once a window manager has announced itself on the root window.
bool windowManagerRuns() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished(10'000) && xprop.exitCode() == 0 &&
           xprop.readAllStandardOutput().contains("window id");
}

// The window the window manager made active, as it tells the root window; asking is also a
// round trip, after which the manager has handled what came before.
WId activeWindow() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    if (!xprop.waitForFinished(10'000))
        return 0;
    const QByteArray out = xprop.readAllStandardOutput();
    return out.mid(out.lastIndexOf(' ') + 1).trimmed().toULongLong(nullptr, 16);
}

class ErrorBoxes : public Device {
protected:
    static inline QProcess* openbox = nullptr;

    static void SetUpTestSuite() {
        openbox = new QProcess;
        openbox->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(openbox->waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor(windowManagerRuns, 20'000)) << "openbox did not start";
    }

    static void TearDownTestSuite() {
        openbox->terminate();
        openbox->waitForFinished();
        delete openbox;
        openbox = nullptr;
    }

    QtErrorBox box;
    // Where actual.txt is looked for: an empty folder, so every request fails.
    QTemporaryDir cwd;
    QString oldCwd = QDir::currentPath();

    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(cwd.path())); }
    void TearDown() override {
        frm.reset();
        QDir::setCurrent(oldCwd);
    }

    // A one-track device of 4.58 with one result listed and a new attempt running, the main
    // window active, with the real error box.
    void startAttempt() {
        writeIni("[Cas]\nTyp=458\n");
        frm = startWindow(Edition::Difference,
                          Services{time, time, serial, box, companion, clipboard, sounds, wait},
                          iniPath(), link);
        box.setParentWindow(frm.get(),
                            [w = frm.get()](const QKeyEvent& e) { w->keyPressedElsewhere(e); });
        pickPortAndGreet(*frm, *this, QStringLiteral("COM1"), 458, {0x51, 0xA1, 0xAE});
        deviceTime(0x02, 0x01, 0x23, 0x45);
        device({0xAA, 0xAB});
        ASSERT_TRUE(frm->state().t_cas);
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
        // As the timekeeper would: a click on the window, which the window manager honours
        // where it may refuse a program's own request.
        ASSERT_TRUE(x11::click(ui<QWidget>("lblCasKQ")));
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }

    // The companion asks for actual.txt, which is not there.
    QMessageBox* failActualTxt() {
        frm->companionRequests().actualTextWritten();
        QMessageBox* shown = box.shown(ErrorKind::ActualText);
        if (shown) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
            EXPECT_NE(activeWindow(), shown->winId()) << "the box was activated";
        }
        return shown;
    }

    QList<QMessageBox*> boxesOnScreen() const {
        QList<QMessageBox*> on;
        for (QMessageBox* b : frm->findChildren<QMessageBox*>())
            if (b->isVisible())
                on << b;
        return on;
    }

    int splitsTaken() const { return frm->board().rowsTaken(); }

    void expectSpaceTakesASplit() {
        const int before = splitsTaken();
        ASSERT_TRUE(x11::key("space"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return splitsTaken() == before + 1; }));
    }
};

TEST_F(ErrorBoxes, ABoxDuringAnAttemptLeavesTheSpaceBarToSplits) {
    startAttempt();
    QMessageBox* shown = failActualTxt();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().startsWith(QStringLiteral("I/O error: actual.txt: ")));
    EXPECT_NE(QApplication::activeWindow(), shown) << "the box took the keyboard";
    expectSpaceTakesASplit();
    EXPECT_TRUE(shown->isVisible()) << "the space closed the box";

    // Clicked on, the box still does not take the keyboard; and a space that reaches it all
    // the same is a split too.
    QWidget* text = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(x11::click(text));
    EXPECT_NE(activeWindow(), shown->winId()) << "the click activated the box";
    expectSpaceTakesASplit();
    EXPECT_TRUE(shown->isVisible());
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(shown, &space);
    EXPECT_EQ(splitsTaken(), 4) << "the third split fills the difference row too";
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(ErrorBoxes, RepeatedFailuresOfOneKindShowOneBox) {
    startAttempt();
    for (int i = 0; i < 4; ++i)
        failActualTxt();
    EXPECT_EQ(boxesOnScreen().size(), 1);
    // Another kind gets a box of its own; once closed, a box of the kind comes back.
    box.show(ErrorKind::NotANumber, QStringLiteral("'L' is not a valid integer value"));
    EXPECT_EQ(boxesOnScreen().size(), 2);
    box.shown(ErrorKind::ActualText)->close();
    QApplication::processEvents();
    EXPECT_EQ(boxesOnScreen().size(), 1);
    EXPECT_NE(failActualTxt(), nullptr);
    EXPECT_EQ(boxesOnScreen().size(), 2);
    expectSpaceTakesASplit();
}

} // namespace
