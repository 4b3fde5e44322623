// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for the device's greeting after a port pick, and the watchdog that gives up.
#include "tfrmcas.h"
#include "version_table.h"

namespace zorvat {

void TfrmCas::tmrInTimer() {
    HubState& s = state_;
    if (s.link == LinkPhase::GreetingAwaited) {
        if (s.received.size() < s.pocetB_Uvod())
            return;
        s.link = LinkPhase::GreetingDue;
    }
    // Lead byte and three settings bytes; a short greeting leaves a settings byte as it was
    // once the wait runs out. Nothing in it is validated.
    if (s.received.size() < 4 && s.link != LinkPhase::GreetingWaitOver) {
        tmrInWait->setEnabled(true);
        return;
    }
    tmrInWait->setEnabled(false);
    std::uint8_t lead = 0;
    PrijmiByte(lead);
    for (std::uint8_t& b : s.nast)
        PrijmiByte(b);
    if (!isNewGreetingVersion(s.verze, edition_)) {
        convertOlderGreeting(s.nast);
        reset_cas();
    }
    Nastav_uPC();
    schovat_form(true);
    s.link = LinkPhase::Decoding;
}

void TfrmCas::tmrVyprsTimer() {
    lblUvod->setText(QStringLiteral(
        "Časomíra nenavázala komunikaci. Vypňete časomíru, vyberte jiný port a zapněte ji!"));
    lblUvod1->setText(QString());
    tmrVyprs->setEnabled(false);
    if (state_.awaitingGreeting())
        state_.link = LinkPhase::Closed;
    tmrInWait->setEnabled(false);
}

} // namespace zorvat
