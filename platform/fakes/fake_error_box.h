// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "error_box.h"

#include <QList>
#include <QStringList>

namespace zorvat {

// Records every call in order, with shown and kinds in step at each index; a repeated kind adds an
// entry rather than updating one.
class FakeErrorBox final : public ErrorBox {
public:
    QStringList shown;
    QList<ErrorKind> kinds;
    void show(ErrorKind kind, const QString& text) override {
        shown << text;
        kinds << kind;
    }
};

} // namespace zorvat
