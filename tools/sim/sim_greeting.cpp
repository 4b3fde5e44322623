// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_greeting.h"

#include "command_bytes.h"
#include "sim_hex.h"

#include <algorithm>

namespace zorvat::sim {

namespace {

// Tests the same low-bit course codes that the attempt builder accepts.
bool isCourseCode(int code) {
    return code == 1 || code == 2 || code == 3 || code == 4 || code == 0x0A || code == 0x0C;
}

// Each half of the byte must be a decimal digit: 0x25 passes, 0x2A fails.
bool isBcd(std::uint8_t byte) {
    return (byte >> 4) <= 9 && (byte & 0x0F) <= 9;
}

} // namespace

bool isFirmwareVersion(int version) {
    return std::ranges::find(kFirmwareVersions, version) != kFirmwareVersions.end();
}

std::uint8_t defaultTarget(int version) {
    return version == 467 ? 0x05 : 0xA1;
}

// The checks run in order and the first failure is returned; an empty string means every check
// passed.
std::string greetingProblem(const Greeting& greeting) {
    if (!isFirmwareVersion(greeting.version))
        return "unknown firmware version " + std::to_string(greeting.version);
    if (!isCourseCode(greeting.mode & 0x0F))
        return "mode " + hexString({greeting.mode}) + " has no course code (1, 2, 3, 4, A or C)";
    // Version 467 carries the preparation minutes in the target byte as BCD; every other version
    // allows only A1 or A2 there.
    if (greeting.version == 467) {
        if (!isBcd(greeting.target))
            return "target " + hexString({greeting.target}) +
                   " is not two BCD digits (version 467 sends the minutes there)";
    } else if (greeting.target != 0xA1 && greeting.target != 0xA2) {
        return "target " + hexString({greeting.target}) + " is neither A1 nor A2";
    }
    if (greeting.timeFlag != 0xAE && greeting.timeFlag != 0xAC)
        return "time flag " + hexString({greeting.timeFlag}) + " is neither AE nor AC";
    return {};
}

std::vector<std::uint8_t> greetingBytes(const Greeting& greeting) {
    // The program's own greeting builder, named with its namespace because this function has the
    // same name.
    std::vector<std::uint8_t> bytes = zorvat::greetingBytes(
        greeting.version, {greeting.mode, greeting.target, greeting.timeFlag});
    // A reset is added for versions whose firmware sends none after its greeting.
    if (!resetsAfterGreeting(greeting.version))
        bytes.push_back(command_byte::kReset);
    return bytes;
}

} // namespace zorvat::sim
