// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "greeting_bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvat::sim {

// Firmware versions the simulator can play.
inline constexpr std::array<int, 11> kFirmwareVersions = {454, 456, 457, 458, 462, 463,
                                                          466, 467, 468, 469, 470};

// The device's settings as the program stores them.
struct Greeting {
    int version = 466;
    std::uint8_t mode = 0x51;     // bits 0-3 course, 4-6 minutes, 7 half minute
    std::uint8_t target = 0xA1;   // 0xA1/0xA2; in 467 the preparation minutes in BCD
    std::uint8_t timeFlag = 0xAE; // 0xAE time yes, 0xAC time no
};

bool isFirmwareVersion(int version);

// Target byte used when none is given: 467 puts the preparation minutes there.
std::uint8_t defaultTarget(int version);

// Empty when the device could send these settings, otherwise why not.
std::string greetingProblem(const Greeting& greeting);

// Bytes on the line: the firmware's greeting, and a reset after it also where the firmware
// sends none (466 to 468), so that every version starts the program reset.
std::vector<std::uint8_t> greetingBytes(const Greeting& greeting);

} // namespace zorvat::sim
