// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub_access.h"

#include "course.h"
#include "settings_bytes.h"
#include "tfrmcas.h"
#include "time_text.h"

namespace zorvat {

// Copies the decoder's counters and framing state, plus the slot count and attack flag, which are
// both read from the first settings byte nast[0].
HubReading hubState(const TfrmCas& frm) {
    const HubState& s = frm.state();
    return {s.casu,
            s.pcas,
            s.framing.bytu,
            s.framing.pocetByte,
            s.t_cas,
            slotCount(s.nast[0]),
            attackFlag(s.nast[0])};
}

// Formats every stored time slot both ways, with the window's version, edition and board
// precision. The texts are discarded, so only the formatting itself runs, on each run's final
// state.
void formAllSlots(const TfrmCas& frm) {
    const HubState& s = frm.state();
    const TimeFormat format{s.verze, frm.edition()};
    const Precision p = frm.board().precision;
    for (const DeviceTime& slot : s.casy) {
        CasToStr(slot, true, format, p);
        CasToStrOut(slot, true, format);
    }
}

} // namespace zorvat
