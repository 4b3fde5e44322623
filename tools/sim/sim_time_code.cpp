// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_time_code.h"

#include "command_bytes.h"

#include <stdexcept>
#include <string>

namespace zorvat::sim {

namespace {

// Puts two digits into the two halves of one byte: 1 and 2 give 0x12. In the older layouts the
// high half is the channel code, so code 9 with 0 hundreds gives 0x90.
std::uint8_t digits(long high, long low) {
    return static_cast<std::uint8_t>((high << 4) | low);
}

} // namespace

int timeByteCount(int version) {
    return version == 454 || version == 457 || version == 462 || version == 463 ? 3 : 4;
}

bool hasWholeByteCode(int version) {
    return version == 458 || version >= 466;
}

// 123456 ms with code 9 encodes as 09 12 34 56 in the whole-byte layout, 91 23 45 06 in the older
// four-byte one, and 91 23 45 in three bytes, where the 6 thousandths are dropped.
std::vector<std::uint8_t> encodeTime(int version, int code, std::chrono::milliseconds time) {
    const long ms = static_cast<long>(time.count());
    // Six digits at most, 999.999 s.
    if (ms < 0 || ms > 999'999)
        throw std::out_of_range("time " + std::to_string(ms) + " ms does not fit the display");
    // A code that shares its byte with the hundreds has only four bits, 0 to 15.
    const int codeLimit = hasWholeByteCode(version) ? 0xFF : 0x0F;
    if (code < 0 || code > codeLimit)
        throw std::out_of_range("channel code " + std::to_string(code) + " does not fit");

    const long hundreds = ms / 100'000, tens = ms / 10'000 % 10, units = ms / 1'000 % 10;
    const long tenths = ms / 100 % 10, hundredths = ms / 10 % 10, thousandths = ms % 10;
    if (hasWholeByteCode(version))
        return {static_cast<std::uint8_t>(code), digits(hundreds, tens), digits(units, tenths),
                digits(hundredths, thousandths)};
    std::vector<std::uint8_t> bytes = {digits(code, hundreds), digits(tens, units),
                                       digits(tenths, hundredths)};
    // The fourth byte holds the thousandths as a plain number, not as a digit pair.
    if (timeByteCount(version) == 4)
        bytes.push_back(static_cast<std::uint8_t>(thousandths));
    return bytes;
}

std::vector<std::uint8_t> timeCommand(int version, int code, std::chrono::milliseconds time) {
    std::vector<std::uint8_t> bytes = encodeTime(version, code, time);
    // The time command byte goes before the data bytes.
    bytes.insert(bytes.begin(), command_byte::kTime);
    return bytes;
}

} // namespace zorvat::sim
