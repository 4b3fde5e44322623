// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings_bytes.h"

#include <QStringList>

class QComboBox;
class QWidget;

namespace zorvat {

struct FakeWorld;

// What a user does to the main window, for the tests, zorvat-replay and the fuzz harness: the
// same moves everywhere, so that they all drive the window the way a user's hands do.

// Picks an entry of a list, as the mouse or the keyboard does: the list shows it, then tells
// its owner.
void pick(QComboBox* list, int index);

// Picks the port of that name in the port list.
void pickPort(const QWidget& window, const QString& name);

// A key pressed and released over target, handed on to its parents while nobody takes it.
void pressKey(QWidget* target, int key, const QString& text);

// The space bar, delivered where the keyboard delivers it: to the window's focus widget, or to
// the window when nothing in it has the focus.
void pressSpace(QWidget& window);

// The texts of a list's entries, in list order.
QStringList listItems(const QComboBox& list);

// Picks the port, and the device on it greets as firmware `version` does with these settings;
// 10 ms of virtual time pass, enough for the program to read the greeting.
void pickPortAndGreet(const QWidget& window, FakeWorld& world, const QString& port, int version,
                      const SettingsBytes& settings);

} // namespace zorvat
