// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The command bytes of the device stream, shared by the decoder, the simulator and the tests.
namespace zorvat::command_byte {

inline constexpr std::uint8_t kPreparationStart = 0x55;
// Followed by the settings data bytes: the mode byte, in 467 also the target byte.
inline constexpr std::uint8_t kSettingsChange = 0x5A;
inline constexpr std::uint8_t kBreakingTargets = 0xA1;
inline constexpr std::uint8_t kMakingTargets = 0xA2;
inline constexpr std::uint8_t kRedisplay = 0xA5;
inline constexpr std::uint8_t kReset = 0xAA;
inline constexpr std::uint8_t kStart = 0xAB;
inline constexpr std::uint8_t kTimeFlagOff = 0xAC;
inline constexpr std::uint8_t kTimeFlagOn = 0xAE;
// Followed by the data bytes of one device time.
inline constexpr std::uint8_t kTime = 0xBA;

// Feature commands: each appends its text to the device description.
inline constexpr std::uint8_t kFirstSteady = 0xA3;
inline constexpr std::uint8_t kFirstBlinking = 0xA4;
inline constexpr std::uint8_t kInfoLeftRightCentre = 0xA6;
inline constexpr std::uint8_t kInfoLeftAndRight = 0xA7;
inline constexpr std::uint8_t kSecondRowStill = 0xA8;
inline constexpr std::uint8_t kSecondRowRunning = 0xA9;
inline constexpr std::uint8_t kLedTargets2 = 0xAD;
inline constexpr std::uint8_t kLedTargets4 = 0xAF;

// 0xD0 to 0xDF: the low nibble says which targets or tracks have finished, bit k for number
// k + 1.
inline constexpr std::uint8_t kTargetState = 0xD0;

constexpr bool isTargetState(std::uint8_t b) {
    return (b & 0xF0) == kTargetState;
}

} // namespace zorvat::command_byte
