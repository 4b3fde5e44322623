// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "companion_link.h"
#include "tfrmcas.h"

#include <initializer_list>
#include <memory>
#include <optional>

namespace zorvat {

// The main window as the program starts it: built; the companion link made in link and
// subscribed first, then the further subscribers in order; created, so that every one of
// them hears start-up's own messages. link must outlive the window.
std::unique_ptr<TfrmCas> startWindow(Edition edition, Services services, QString settingsPath,
                                     std::optional<CompanionLink>& link,
                                     std::initializer_list<AttemptEvents*> subscribers = {});

} // namespace zorvat
