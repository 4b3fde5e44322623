// SPDX-License-Identifier: GPL-3.0-or-later
// The text forms of the four time slots, with the version and precision chosen now.
#include "tfrmcas.h"

namespace zorvat {

QString TfrmCas::CasToStr(int slot, bool ano) const {
    return zorvat::CasToStr(state_.casy[slot - 1], ano, {state_.verze, edition_}, precision());
}

QString TfrmCas::CasToStrOut(int slot, bool ano) const {
    return zorvat::CasToStrOut(state_.casy[slot - 1], ano, {state_.verze, edition_});
}

std::uint8_t TfrmCas::channelCodeOf(int slot) const {
    return channelCode(state_.casy[slot - 1], {state_.verze, edition_});
}

QString TfrmCas::Decode_Terc(int slot) const {
    return zorvat::Decode_Terc(channelCodeOf(slot));
}

bool TfrmCas::preved_cas(const QString& cas) {
    const PrevedResult r = zorvat::preved_cas(cas);
    state_.data_out = r.data_out;
    if (r.error)
        s_.errors.show(ErrorKind::NotANumber, *r.error);
    return !r.error;
}

} // namespace zorvat
