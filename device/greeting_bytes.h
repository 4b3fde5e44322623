// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings_bytes.h"

#include <cstdint>
#include <vector>

namespace zorvat {

// Firmware 466 to 470 greets with its settings bytes as the program keeps them; every other
// version sends the older line layout that convertOlderGreeting undoes.
bool greetsInCurrentLayout(int version);

// Whether a device resets right after its greeting: the older layout does, and so do 469 and
// 470, whose greeting the program reads only once a fifth byte waits.
bool resetsAfterGreeting(int version);

// What a device of that firmware sends when it is switched on with these settings: the lead
// byte, the three settings bytes in the version's layout, then the reset where it sends one.
std::vector<std::uint8_t> greetingBytes(int version, const SettingsBytes& settings);

} // namespace zorvat
