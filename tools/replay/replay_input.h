// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLineEdit;

namespace zorvat {

// Lets queued events run (deferred deletes included) without waiting for anything.
void settleEvents();

// Replaces an edit box's text as typing would: the old text selected and deleted, then one
// key per character, each passing the box's typing limit.
void typeInto(QLineEdit* edit, const QString& text);

} // namespace zorvat
