// SPDX-License-Identifier: GPL-3.0-or-later
#include "framing.h"

#include "command_bytes.h"

namespace zorvat {

using command_byte::kSettingsChange;
using command_byte::kTime;

// Each data byte raises bytu and reports it as a 1-based index; the byte that reaches pocetByte is
// the last. For example, with a count of 3, kTime followed by three bytes gives indexes 1, 2 and
// 3. A count of 0 still takes one data byte.
Framing::Byte Framing::feed(std::uint8_t b, std::uint8_t settingsBytes, std::uint8_t timeBytes) {
    if (prik_data) {
        ++bytu;
        const bool last = bytu >= pocetByte;
        const Kind kind = inPrikaz == kSettingsChange ? Kind::SettingsData : Kind::TimeData;
        const std::uint8_t index = bytu;
        if (last) {
            prik_data = false;
            if (kind == Kind::TimeData)
                bytu = 0;
        }
        return {kind, index, last};
    }
    if (b == kSettingsChange || b == kTime) {
        prik_data = true;
        inPrikaz = b;
        pocetByte = b == kSettingsChange ? settingsBytes : timeBytes;
        bytu = 0;
    }
    return {Kind::Command, 0, false};
}

} // namespace zorvat
