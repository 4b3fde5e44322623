// SPDX-License-Identifier: GPL-3.0-or-later
#include "greeting_bytes.h"

#include "command_bytes.h"

namespace zorvat {

bool greetsInCurrentLayout(int version) {
    return version >= 466 && version <= 470;
}

bool resetsAfterGreeting(int version) {
    return !greetsInCurrentLayout(version) || version >= 469;
}

std::vector<std::uint8_t> greetingBytes(int version, const SettingsBytes& settings) {
    auto [mode, target, timeFlag] = settings;
    if (!greetsInCurrentLayout(version)) {
        // The course code in the high nibble, and only the target's low nibble.
        mode = static_cast<std::uint8_t>((mode << 4) | (mode >> 4));
        target &= 0x0F;
    }
    std::vector<std::uint8_t> bytes{0x00, mode, target, timeFlag};
    if (resetsAfterGreeting(version))
        bytes.push_back(command_byte::kReset);
    return bytes;
}

} // namespace zorvat
