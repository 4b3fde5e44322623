// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zorvat {

// What a box reports; one box of a kind is on screen at a time.
enum class ErrorKind {
    SettingsRead,
    SettingsWrite,
    ActualText,
    NotANumber,
    Clipboard,
    Journal,
    Restore,
    Export,
    WebServer,
};

// The standard error box of the windowing system.
class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    virtual void show(ErrorKind kind, const QString& text) = 0;
};

} // namespace zorvat
