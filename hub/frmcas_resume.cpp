// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying on with a device that stayed on while the program was down: no greeting comes, so
// the settings it last gave are taken from the run before.
#include "tfrmcas.h"

namespace zorvat {

void TfrmCas::offerResume(const DeviceSetup& device) {
    // Another edition's settings mean nothing here.
    if (device.edition != edition_)
        return;
    state_.resumeOffer = device;
    resumeChoice->setChecked(true);
    resumeChoice->show();
}

bool TfrmCas::resumeDevice() {
    HubState& s = state_;
    if (!s.resumeOffer || !resumeChoice->isChecked())
        return false;
    // The version step runs only for a version other than the one it ran with at start, which
    // keeps the precision chosen since.
    if (s.verze != s.resumeOffer->verze) {
        s.verze = s.resumeOffer->verze;
        nastav_typ();
    }
    s.nast = s.resumeOffer->nast;
    Nastav_uPC();
    schovat_form(true);
    s.link = LinkPhase::Decoding;
    // The bytes already there are the next commands, not a greeting.
    bytesArrived();
    return true;
}

} // namespace zorvat
