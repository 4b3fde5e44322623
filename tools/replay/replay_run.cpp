// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay_run.h"

#include "outer_geometry.h"
#include "replay_controls.h"
#include "replay_dump.h"
#include "replay_input.h"
#include "start_window.h"
#include "tfrmled.h"
#include "user_moves.h"

#include <QAbstractButton>
#include <QIODevice>
#include <QJsonDocument>
#include <utility>

namespace zorvat {

namespace {

using Kind = Command::Kind;

// Returns a message naming the list when index is at or past its entry count, else nothing: a list
// of 3 entries accepts 2 and refuses 3.
std::optional<QString> outOfRange(const QComboBox* list, qint64 index) {
    if (index < list->count())
        return std::nullopt;
    return QStringLiteral("%1 has no entry %2").arg(list->objectName()).arg(index);
}

} // namespace

Replay::Replay(const ReplayOptions& options, const QString& settingsPath) {
    // Ten fake ports, COM1 to COM10, exist on the fake serial line before the window starts, so a
    // script can pick any of them.
    for (int n = 1; n <= 10; ++n)
        world_.serial.existing << QStringLiteral("COM%1").arg(n);
    world_.companion.present = options.companionPresent;
    FakeWorld& w = world_;
    // The window gets its clock, serial line, error boxes, companion, clipboard, sounds and
    // waiting from world_, so everything it does outside itself lands in the fakes that dump()
    // later reads.
    frmCas_ = startWindow(
        options.edition,
        Services{w.time, w.time, w.serial, w.errors, w.companion, w.clipboard, w.sounds, w.wait},
        settingsPath, companionLink_);
    frmCas_->show();
    // Focus events need an active window; a window manager would activate it at once.
    frmCas_->activateWindow();
    // Lets the show and activation events run before the first command, so the script starts from
    // a window that is fully up.
    settleEvents();
}

Replay::~Replay() = default;

// Two passes: every command is checked before any runs, so a misspelled name stops the script
// before the program is touched instead of halfway through it.
std::optional<ScriptError> Replay::run(const std::vector<Command>& script, QIODevice& out) {
    for (const Command& c : script) {
        if (const auto why = check(c))
            return ScriptError{c.line, *why};
    }
    for (const Command& c : script) {
        if (const auto why = execute(c, out))
            return ScriptError{c.line, *why};
        // Runs what the command queued before the next one, so each command sees the effects of
        // the one before it.
        settleEvents();
    }
    return std::nullopt;
}

// Controls of the main window first, then of the board.
template <class T> T* Replay::control(const QString& name) const {
    // The main window is searched before the board, and the first control with both the name and
    // the type T wins; a control with that name but another type is passed over.
    for (const QWidget* window : {static_cast<const QWidget*>(frmCas_.get()),
                                  static_cast<const QWidget*>(frmCas_->frmLED())}) {
        for (QWidget* w : namedControls(window)) {
            if (auto* t = qobject_cast<T*>(w); t && w->objectName() == name)
                return t;
        }
    }
    // Nothing when no control of type T carries the name.
    return nullptr;
}

// Only commands that name a control are checked here. The entry indexes of Select and Choose are
// checked in execute(), against the list as it is at that moment.
std::optional<QString> Replay::check(const Command& c) const {
    const auto unknown = [&](const char* what) {
        return QStringLiteral("unknown %1 '%2'").arg(QLatin1String(what), c.name);
    };
    switch (c.kind) {
    case Kind::Pick:
        // The port must be an entry of CBUvod as the list stands before the script runs.
        if (control<QComboBox>(QStringLiteral("CBUvod"))->findText(c.name) < 0)
            return unknown("port");
        break;
    case Kind::Click:
        if (!control<QAbstractButton>(c.name))
            return unknown("button");
        break;
    case Kind::Choose:
        if (!control<QComboBox>(c.name))
            return unknown("list");
        break;
    case Kind::Type:
    case Kind::Enter:
    case Kind::Leave:
        if (!control<QLineEdit>(c.name))
            return unknown("edit box");
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Relies on check() having found every named control, as run() does; the only refusal left here is
// an entry index that the list does not have.
std::optional<QString> Replay::execute(const Command& c, QIODevice& out) {
    switch (c.kind) {
    case Kind::Pick:
        pickPort(*frmCas_, c.name);
        break;
    case Kind::Bytes:
        // The bytes arrive on the fake serial line as if the device had sent them.
        world_.serial.feed(c.bytes.begin(), c.bytes.end());
        break;
    case Kind::Wait:
        wait(c.number);
        break;
    case Kind::Key:
        // The space key goes to the board when the command says so, else to the main window.
        pressSpace(c.board ? static_cast<QWidget&>(*frmCas_->frmLED()) : *frmCas_);
        break;
    case Kind::Select: {
        QComboBox* results = control<QComboBox>(QStringLiteral("CBCas"));
        if (auto why = outOfRange(results, c.number))
            return why;
        pick(results, static_cast<int>(c.number));
        break;
    }
    case Kind::Click:
        control<QAbstractButton>(c.name)->click();
        break;
    case Kind::Message:
        // Hands the number to the fake companion as a received message, with zero in both other
        // arguments.
        world_.companion.received(static_cast<int>(c.number), 0, 0);
        break;
    case Kind::Choose: {
        QComboBox* list = control<QComboBox>(c.name);
        if (auto why = outOfRange(list, c.number))
            return why;
        pick(list, static_cast<int>(c.number));
        break;
    }
    case Kind::Type:
        typeInto(control<QLineEdit>(c.name), c.text);
        break;
    case Kind::Enter: {
        QLineEdit* edit = control<QLineEdit>(c.name);
        // Focus only takes hold in the active window, so the window is activated and its events
        // settled before the focus is set.
        if (!edit->isActiveWindow()) {
            edit->activateWindow();
            settleEvents();
        }
        edit->setFocus(Qt::OtherFocusReason);
        break;
    }
    case Kind::Leave:
        // Focus is cleared only from a box that holds it, so a box without focus gets no
        // focus-out.
        if (QLineEdit* edit = control<QLineEdit>(c.name); edit->hasFocus())
            edit->clearFocus();
        break;
    case Kind::Resize: {
        TfrmLED* board = frmCas_->frmLED();
        // Keeps the board's outer top-left corner and sets its outer size: number 800 and height
        // 600 give an 800 by 600 frame where the board already was.
        const QRect outer = outerGeometry(board);
        setOuterGeometry(board, QRect(outer.topLeft(), QSize(int(c.number), int(c.height))));
        break;
    }
    case Kind::Close:
        // A refused close (the settings could not be written) leaves the program running.
        frmCas_->close();
        break;
    case Kind::Dump:
        dump(out);
        break;
    }
    return std::nullopt;
}

// Each millisecond's timers fire, then what they queued runs, as in the event loop.
void Replay::wait(qint64 ms) {
    // Steps one millisecond at a time: in wait(3), a timer due after 1 ms that starts another due
    // 1 ms later fires both within the same wait.
    for (qint64 i = 0; i < ms; ++i) {
        world_.time.advance(1);
        settleEvents();
    }
}

void Replay::dump(QIODevice& out) {
    // The recorded lists are taken and left empty, so each dump holds only what happened since the
    // one before. The clipboard text stays in place and shows in every dump.
    const Recorded recorded{world_.clipboard.text, std::exchange(world_.companion.sent, {}),
                            std::exchange(world_.errors.shown, {}),
                            std::exchange(world_.sounds.played, {}),
                            std::exchange(world_.serial.lines, {})};
    const QJsonObject json = dumpJson(*frmCas_, world_.time.monotonicMs(), recorded);
    // One compact JSON object per line, newline-terminated.
    out.write(QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace zorvat
