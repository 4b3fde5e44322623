// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edition.h"
#include "framing.h"

#include <QString>
#include <cstdint>
#include <variant>

namespace zorvat {

// What one byte of the device stream means. Data bytes come one by one, as they arrive: a
// command cut off by a lost link leaves the bytes before the loss stored.
namespace command {

struct PreparationStart {
    bool operator==(const PreparationStart&) const = default;
};
struct Start {
    bool operator==(const Start&) const = default;
};
struct Reset {
    bool operator==(const Reset&) const = default;
};
struct Redisplay {
    bool operator==(const Redisplay&) const = default;
};

enum class TargetContacts { Breaking, Making };
struct TargetType {
    TargetContacts contacts;
    bool operator==(const TargetType&) const = default;
};

struct TimeFlag {
    bool on;
    bool operator==(const TimeFlag&) const = default;
};

struct TargetState {
    std::uint8_t nibble; // bit k: target or track k + 1 has finished
    bool operator==(const TargetState&) const = default;
};

// Its settings data bytes follow.
struct SettingsChange {
    bool clearsDescription; // the device description starts anew
    bool operator==(const SettingsChange&) const = default;
};

// Its time data bytes follow; the command byte itself changes nothing.
struct Time {
    bool operator==(const Time&) const = default;
};

// Appended to the device description.
struct FeatureText {
    QString text;
    bool operator==(const FeatureText&) const = default;
};

// index is 1-based among the command's data bytes; last completes the command.
struct SettingsDataByte {
    std::uint8_t index;
    std::uint8_t value;
    bool last;
    bool operator==(const SettingsDataByte&) const = default;
};
struct TimeDataByte {
    std::uint8_t index;
    std::uint8_t value;
    bool last;
    bool operator==(const TimeDataByte&) const = default;
};

// A byte that means nothing here, a feature command in the four-split edition among them.
struct Ignored {
    std::uint8_t b;
    bool operator==(const Ignored&) const = default;
};

} // namespace command

using DeviceCommand =
    std::variant<command::PreparationStart, command::Start, command::Reset, command::Redisplay,
                 command::TargetType, command::TimeFlag, command::TargetState,
                 command::SettingsChange, command::Time, command::FeatureText,
                 command::SettingsDataByte, command::TimeDataByte, command::Ignored>;

// What the meaning of a byte depends on, as it stands when the byte arrives.
struct DeviceProtocol {
    int verze;
    Edition edition;
    std::uint8_t BCas; // data bytes of a time command
};

// Decodes the next byte of the stream; framing carries what earlier bytes announced.
DeviceCommand decodeDeviceByte(Framing& framing, std::uint8_t b, const DeviceProtocol& protocol);

} // namespace zorvat
