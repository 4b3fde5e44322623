// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay_input.h"

#include "user_moves.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace zorvat {

// processEvents leaves deferred deletions for later, so these are sent too, and widgets closed
// with deleteLater are gone before the next step.
void settleEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Selecting all and Backspace clears the box; each code point is then one key, its code the
// upper-case form.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    pressKey(edit, Qt::Key_Backspace, QString());
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        pressKey(edit, static_cast<int>(QChar::toUpper(c)), one);
    }
}

} // namespace zorvat
