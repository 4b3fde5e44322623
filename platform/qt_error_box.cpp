// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_error_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace zorvat {

namespace {

// Hands the space bar on instead of letting the box use it.
class SpaceForwarder final : public QObject {
public:
    SpaceForwarder(QObject* box, QtErrorBox::KeyPressed keyPressed)
        : QObject(box), keyPressed_(std::move(keyPressed)) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease &&
            e->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Space)
            return false;
        if (e->type() == QEvent::KeyPress && keyPressed_)
            keyPressed_(*key);
        return true;
    }

private:
    QtErrorBox::KeyPressed keyPressed_;
};

} // namespace

void QtErrorBox::setParentWindow(QWidget* window, KeyPressed keyPressed) {
    parent_ = window;
    keyPressed_ = std::move(keyPressed);
}

void QtErrorBox::show(ErrorKind kind, const QString& text) {
    if (QMessageBox* open = shown(kind)) {
        open->setText(text);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), text,
                                QMessageBox::Ok, parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the space bar must still reach the main window for splits.
    box->setModal(false);
    // Neither activated when shown nor able to take the focus: OK is clicked, never typed.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    for (QWidget* w : box->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    auto* forwarder = new SpaceForwarder(box, keyPressed_);
    for (QWidget* w : box->findChildren<QWidget*>())
        w->installEventFilter(forwarder);
    box->installEventFilter(forwarder);
    open_[kind] = box;
    box->show();
}

QMessageBox* QtErrorBox::shown(ErrorKind kind) const {
    const auto it = open_.find(kind);
    return it == open_.end() ? nullptr : it->second.data();
}

} // namespace zorvat
