// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_moves.h"

#include "controls.h"
#include "fake_world.h"
#include "greeting_bytes.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace zorvat {

// setCurrentIndex alone emits currentIndexChanged but never activated, which a real pick also
// sends; emitting it by hand runs the owner's handlers for user choices.
void pick(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void pickPort(const QWidget& window, const QString& name) {
    auto* ports = control<QComboBox>(window, "CBUvod");
    // findText gives -1 for a name not in the list, which clears the selection and emits
    // activated(-1).
    pick(ports, ports->findText(name));
}

// sendEvent delivers synchronously, so press and release are both handled before pressKey returns.
void pressKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void pressSpace(QWidget& window) {
    QWidget* focus = window.focusWidget();
    pressKey(focus ? focus : &window, Qt::Key_Space, QStringLiteral(" "));
}

QStringList listItems(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

void pickPortAndGreet(const QWidget& window, FakeWorld& world, const QString& port, int version,
                      const SettingsBytes& settings) {
    pickPort(window, port);
    // The bytes are fed before time advances, so they are already waiting when the program reads
    // during those 10 ms.
    const std::vector<std::uint8_t> greeting = greetingBytes(version, settings);
    world.serial.feed(greeting.begin(), greeting.end());
    world.time.advance(10);
}

} // namespace zorvat
