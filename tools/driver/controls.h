// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <stdexcept>
#include <string>

namespace zorvat {

// A control of a window found by its object name, as a user finds it by sight. A missing
// control throws, so the test or run that asked for it fails.
template <class T = QWidget> T* control(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name);
    return found;
}

// The first child of a class without a meta-object of its own (findChild cannot tell it from
// its base class), found through the C++ type.
template <class T> T* childOfType(const QWidget& window) {
    for (QObject* o : window.children())
        if (auto* found = dynamic_cast<T*>(o))
            return found;
    throw std::runtime_error("no child of the asked type");
}

} // namespace zorvat
