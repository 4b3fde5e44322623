// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_window.h"

namespace zorvat {

std::unique_ptr<TfrmCas> startWindow(Edition edition, Services services, QString settingsPath,
                                     std::optional<CompanionLink>& link,
                                     std::initializer_list<AttemptEvents*> subscribers) {
    auto frm = std::make_unique<TfrmCas>(edition, services, std::move(settingsPath));
    // emplace destroys any link already held before making this one, which answers the companion
    // through the window's table requests.
    link.emplace(services.companion, frm->companionRequests());
    frm->subscribe(*link);
    for (AttemptEvents* s : subscribers)
        frm->subscribe(*s);
    // Reads kq.ini, runs the version step and the port probe, then builds the board window;
    // nothing is shown yet.
    frm->create();
    return frm;
}

} // namespace zorvat
