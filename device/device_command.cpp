// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_command.h"

#include "command_bytes.h"
#include "course.h"

namespace zorvat {

namespace {

// Reached only for bytes that the framing classed as commands. The whole range 0xD0 to 0xDF is
// tested before the switch because its low nibble carries data; for example 0xD5 gives nibble 5,
// so numbers 1 and 3 have finished.
DeviceCommand commandOf(std::uint8_t b, const DeviceProtocol& protocol) {
    namespace cb = command_byte;
    const bool difference = protocol.edition == Edition::Difference;
    if (cb::isTargetState(b))
        return command::TargetState{static_cast<std::uint8_t>(b & 0x0F)};
    switch (b) {
    case cb::kPreparationStart:
        return command::PreparationStart{};
    case cb::kSettingsChange:
        // A settings change starts the description anew only in the Difference edition at version
        // 470.
        return command::SettingsChange{difference && protocol.verze == 470};
    case cb::kBreakingTargets:
        return command::TargetType{command::TargetContacts::Breaking};
    case cb::kMakingTargets:
        return command::TargetType{command::TargetContacts::Making};
    case cb::kRedisplay:
        return command::Redisplay{};
    case cb::kReset:
        return command::Reset{};
    case cb::kStart:
        return command::Start{};
    case cb::kTimeFlagOff:
        return command::TimeFlag{false};
    case cb::kTimeFlagOn:
        return command::TimeFlag{true};
    case cb::kTime:
        return command::Time{};
    default:
        break;
    }
    // The four-split edition does not know the feature commands.
    if (auto text = featureText(b); text && difference)
        return command::FeatureText{std::move(*text)};
    // Bytes that match nothing end here, and so do feature bytes outside the Difference edition.
    return command::Ignored{b};
}

} // namespace

// The framing runs first, so while data are expected, a byte equal to a command code still comes
// back as a data byte.
DeviceCommand decodeDeviceByte(Framing& framing, std::uint8_t b, const DeviceProtocol& protocol) {
    // 467 reports the target byte with the mode byte, as it carries the preparation minutes.
    const std::uint8_t settingsBytes = protocol.verze == 467 ? 2 : 1;
    // protocol.BCas takes effect only when b announces a time command; data already under way keep
    // the count fixed at the announcement.
    const Framing::Byte f = framing.feed(b, settingsBytes, protocol.BCas);
    switch (f.kind) {
    case Framing::Kind::SettingsData:
        return command::SettingsDataByte{f.index, b, f.last};
    case Framing::Kind::TimeData:
        return command::TimeDataByte{f.index, b, f.last};
    case Framing::Kind::Command:
        break;
    }
    return commandOf(b, protocol);
}

} // namespace zorvat
