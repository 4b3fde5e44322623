// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "error_box.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class QKeyEvent;
class QMessageBox;

namespace zorvat {

// The error box, shown without waiting for OK: a handler that reports an error goes on at
// once, so the device stream keeps being decoded while the box is up. It sits over the main
// window, never on the board's screen, and never takes the keyboard: the timekeeper's next
// space press is a split, not an OK. A failure of a kind already on screen updates that box.
class QtErrorBox final : public ErrorBox {
public:
    using KeyPressed = std::function<void(const QKeyEvent&)>;

    // The space bar pressed in a box (if a window manager lets it have the keyboard after
    // all) goes to keyPressed, as if pressed in the main window.
    void setParentWindow(QWidget* window, KeyPressed keyPressed = {});
    void show(ErrorKind kind, const QString& text) override;

    // The box of that kind on screen now, if any.
    QMessageBox* shown(ErrorKind kind) const;

private:
    QPointer<QWidget> parent_;
    KeyPressed keyPressed_;
    std::map<ErrorKind, QPointer<QMessageBox>> open_;
};

} // namespace zorvat
