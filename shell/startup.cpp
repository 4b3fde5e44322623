// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "blocking_wait.h"
#include "broker_link.h"
#include "desktop_identity.h"
#include "feed.h"
#include "journal.h"
#include "journal_link.h"
#include "network_board.h"
#include "qt_clipboard.h"
#include "qt_error_box.h"
#include "qt_timer.h"
#include "settings_location.h"
#include "start_window.h"
#include "system_clock.h"
#include "web_board_dialog.h"
#include "zorvat_version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <optional>

#ifdef Q_OS_WIN
#include "win32_companion.h"
#include "win32_serial_port.h"
#include "win32_sound_player.h"
#else
#include "dbus_companion.h"
#include "posix_serial_port.h"
#include "sdl_sound_player.h"
#endif

namespace zorvat {

namespace {

// The system's own services: window messages, COM ports and its sound player on Windows;
// the session bus, ttys and SDL on Linux.
#ifdef Q_OS_WIN
using SystemSerialPort = Win32SerialPort;
using SystemSoundPlayer = Win32SoundPlayer;
#else
using SystemSerialPort = PosixSerialPort;
using SystemSoundPlayer = SdlSoundPlayer;
#endif

// A window message waits by itself without running our timers; a D-Bus call needs them held.
std::unique_ptr<Companion> systemCompanion([[maybe_unused]] BlockingWait& wait) {
#ifdef Q_OS_WIN
    return std::make_unique<Win32Companion>();
#else
    return std::make_unique<DBusCompanion>(QDBusConnection::sessionBus(), wait);
#endif
}

// The journal's problems, reported from the event loop over the main window, once it is there.
class JournalProblems final : public Journal::Listener {
public:
    JournalProblems(QObject& loop, ErrorBox& errors) : loop_(loop), errors_(errors) {}
    void problem(const QString& why) override {
        show(ErrorKind::Journal, QStringLiteral("Výsledky se neukládají do deníku: %1").arg(why));
    }
    void restoreRefused(const QString& why) override {
        show(ErrorKind::Restore,
             QStringLiteral("Výsledky předchozího běhu se neobnoví: %1").arg(why));
    }

private:
    void show(ErrorKind kind, const QString& text) {
        QMetaObject::invokeMethod(
            &loop_, [&errors = errors_, kind, text] { errors.show(kind, text); },
            Qt::QueuedConnection);
    }

    QObject& loop_;
    ErrorBox& errors_;
};

} // namespace

void takeUpUnfinishedRun(TfrmCas& window, const std::vector<RestoredResult>& restored,
                         const std::map<QString, QString>& settings) {
    window.restoreResults(listedAgain(restored));
    if (const std::optional<BoardSetup> setup = carriedBoardSetup(settings))
        window.restoreBoardSetup(*setup);
    if (const std::optional<DeviceSetup> device = carriedDeviceSetup(settings))
        window.offerResume(*device);
}

int runProgram(int argc, char** argv, Edition edition, std::optional<WebSetup> web,
               const std::function<void(TfrmCas&)>& started, std::optional<BrokerSetup> broker) {
    QApplication app(argc, argv);
    presentToDesktop(app, edition);
    // Qt's own texts (file dialog, message box buttons) in Czech like the rest of the program.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    SystemClock clock;
    QtTimerFactory timers;
    SystemSerialPort serial;
    QtErrorBox errors;
    BlockingWait wait(timers);
    const std::unique_ptr<Companion> companion = systemCompanion(wait);
    QtClipboard clipboard;
    SystemSoundPlayer sounds;

    Journal journal(Journal::defaultFolder());
    JournalProblems problems(app, errors);
    const auto problemsHeard = journal.subscribe(problems);
    const std::vector<RestoredResult> restored = journal.beginSession(
        clock.now(), edition == Edition::Difference ? "d" : "q", QStringLiteral(ZORVAT_VERSION));
    const std::map<QString, QString> carried = journal.carriedSettings();

    // Outlives the window, which reports to it until it is gone.
    JournalLink journalLink(journal, clock, timers);

    // Outlives the window, which reports to it until it is gone.
    Feed feed(clock);
    const QString settingsPath = programSettingsFile();
    NetworkBoard networkBoard(feed, settingsPath);
    BrokerLink brokerLink(feed, settingsPath);

    // Outlives the window, which reports to it until it is gone.
    std::optional<CompanionLink> companionLink;
    const auto frmCas = startWindow(
        edition, Services{clock, timers, serial, errors, *companion, clipboard, sounds, wait},
        settingsPath, companionLink, {&journalLink, &feed});
    errors.setParentWindow(frmCas.get(),
                           [w = frmCas.get()](const QKeyEvent& e) { w->keyPressedElsewhere(e); });
    frmCas->setResultsStore(&journalLink);
    frmCas->setResultsArchive(&journalLink);
    takeUpUnfinishedRun(*frmCas, restored, carried);
    feed.restoreResults(listedAgain(restored));
    QPointer<WebBoardDialog> webDialog;
    frmCas->setNetworkBoardDialog([&, w = frmCas.get()] {
        if (!webDialog) {
            webDialog = new WebBoardDialog(networkBoard, timers, w, &brokerLink);
            webDialog->setAttribute(Qt::WA_DeleteOnClose);
        }
        webDialog->show();
        webDialog->raise();
    });
    frmCas->show();
    // The command line's choice holds for this run only; kq.ini keeps the timekeeper's.
    if (const auto problem = networkBoard.startAsSet(web))
        errors.show(ErrorKind::WebServer, *problem);
    brokerLink.startAsSet(broker);
    if (started)
        started(*frmCas);
    const int code = app.exec();
    // Only a close that got this far is clean; a crash or a kill leaves the session open.
    journalLink.call([now = clock.now()](Journal& j) { j.endSession(now); });
    return code;
}

} // namespace zorvat
