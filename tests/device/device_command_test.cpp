// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_bytes.h"
#include "device_command.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace zorvat;
using namespace zorvat::command;

namespace zorvat::command {
// Failure messages show the text rather than the string's bytes.
std::ostream& operator<<(std::ostream& os, const FeatureText& f) {
    // toStdString gives UTF-8, so failure output shows the Czech text as written.
    return os << '"' << f.text.toStdString() << '"';
}
} // namespace zorvat::command

namespace {

// Short aliases for the two editions used in the {version, edition, count} protocol triples below.
constexpr auto D = Edition::Difference;
constexpr auto Q = Edition::FourSplit;

// All bytes go through one Framing, so a command's data bytes carry over between calls. Exactly
// one DeviceCommand comes out per byte, so the output is as long as the input.
std::vector<DeviceCommand> decode(const std::vector<std::uint8_t>& bytes,
                                  const DeviceProtocol& protocol) {
    Framing framing;
    std::vector<DeviceCommand> out;
    for (std::uint8_t b : bytes)
        out.push_back(decodeDeviceByte(framing, b, protocol));
    return out;
}

// Builds the expected FeatureText from a UTF-8 literal.
FeatureText feature(const char* text) {
    return {QString::fromUtf8(text)};
}

// These eight bytes are feature texts in the difference edition and plain ignored bytes in the
// four-split edition.
const std::vector<std::uint8_t> kFeatureBytes{0xA3, 0xA4, 0xA6, 0xA7, 0xA8, 0xA9, 0xAD, 0xAF};

} // namespace

// The third protocol field is the number of data bytes a time command collects: 3 gives three
// TimeDataBytes and 4 gives four.
TEST(DeviceCommand, DecodesTheStream) {
    struct Case {
        const char* what;
        DeviceProtocol protocol;
        std::vector<std::uint8_t> bytes;
        std::vector<DeviceCommand> expected;
    };
    // Each data byte is numbered from 1, and only the last is flagged true. Versions 466, 469 and
    // 470 take one settings byte, and 467 takes two. Once the data is complete, a byte like 0x0C
    // that stood for data is ignored. Inside data, command bytes such as 0xBA or 0xAA count as
    // data. Only version 470 in the difference edition flags the settings change as starting anew.
    const Case cases[] = {
        {"commands without data",
         {454, D, 3},
         {0x55, 0xAB, 0xAA, 0xA5, 0xA1, 0xA2, 0xAC, 0xAE},
         {PreparationStart{}, Start{}, Reset{}, Redisplay{}, TargetType{TargetContacts::Breaking},
          TargetType{TargetContacts::Making}, TimeFlag{false}, TimeFlag{true}}},
        {"target states carry the low nibble",
         {466, Q, 4},
         {0xD0, 0xD5, 0xDF, 0xCF, 0xE0},
         {TargetState{0x0}, TargetState{0x5}, TargetState{0xF}, Ignored{0xCF}, Ignored{0xE0}}},
        {"unknown bytes",
         {466, D, 4},
         {0x00, 0x54, 0x56, 0xA0, 0xB0, 0xB9, 0xBB, 0xFF},
         {Ignored{0x00}, Ignored{0x54}, Ignored{0x56}, Ignored{0xA0}, Ignored{0xB0}, Ignored{0xB9},
          Ignored{0xBB}, Ignored{0xFF}}},
        {"feature texts repeat in the difference edition",
         {454, D, 3},
         {0xA3, 0xA3, 0xA4, 0xA6, 0xA7, 0xA8, 0xA9, 0xAD, 0xAF},
         {feature(" první nebliká, "), feature(" první nebliká, "), feature(" první bliká, "),
          feature(" Info L/P, C, "), feature(" Info L, P, "), feature(" 2. ř. neběží"),
          feature(" 2. ř. běží"), feature(" LED terč - 2, "), feature(" LED terč - 4, ")}},
        {"the four-split edition knows no feature commands",
         {454, Q, 3},
         kFeatureBytes,
         {Ignored{0xA3}, Ignored{0xA4}, Ignored{0xA6}, Ignored{0xA7}, Ignored{0xA8}, Ignored{0xA9},
          Ignored{0xAD}, Ignored{0xAF}}},
        {"one settings byte",
         {466, D, 4},
         {0x5A, 0x0C, 0x0C},
         {SettingsChange{false}, SettingsDataByte{1, 0x0C, true}, Ignored{0x0C}}},
        {"467 sends the target byte with the mode byte",
         {467, D, 4},
         {0x5A, 0xD1, 0x07, 0xAA},
         {SettingsChange{false}, SettingsDataByte{1, 0xD1, false}, SettingsDataByte{2, 0x07, true},
          Reset{}}},
        {"467 in the four-split edition too",
         {467, Q, 4},
         {0x5A, 0x81, 0x12, 0xAB},
         {SettingsChange{false}, SettingsDataByte{1, 0x81, false}, SettingsDataByte{2, 0x12, true},
          Start{}}},
        {"470 starts the description anew in the difference edition",
         {470, D, 4},
         {0x5A, 0x0A},
         {SettingsChange{true}, SettingsDataByte{1, 0x0A, true}}},
        {"470 in the four-split edition is like the older versions",
         {470, Q, 4},
         {0x5A, 0x0A},
         {SettingsChange{false}, SettingsDataByte{1, 0x0A, true}}},
        {"469 keeps the description",
         {469, D, 4},
         {0x5A, 0x0A},
         {SettingsChange{false}, SettingsDataByte{1, 0x0A, true}}},
        {"three time bytes",
         {454, D, 3},
         {0xBA, 0x21, 0x23, 0x45, 0x55},
         {Time{}, TimeDataByte{1, 0x21, false}, TimeDataByte{2, 0x23, false},
          TimeDataByte{3, 0x45, true}, PreparationStart{}}},
        {"four time bytes",
         {466, D, 4},
         {0xBA, 0x02, 0x01, 0x23, 0x45, 0x55},
         {Time{}, TimeDataByte{1, 0x02, false}, TimeDataByte{2, 0x01, false},
          TimeDataByte{3, 0x23, false}, TimeDataByte{4, 0x45, true}, PreparationStart{}}},
        {"command bytes inside a time are data",
         {466, D, 4},
         {0xBA, 0x5A, 0xBA, 0xAB, 0xAA, 0xAB},
         {Time{}, TimeDataByte{1, 0x5A, false}, TimeDataByte{2, 0xBA, false},
          TimeDataByte{3, 0xAB, false}, TimeDataByte{4, 0xAA, true}, Start{}}},
        {"command bytes inside the settings are data",
         {467, D, 4},
         {0x5A, 0xD3, 0xA3, 0xBA, 0xD3},
         {SettingsChange{false}, SettingsDataByte{1, 0xD3, false}, SettingsDataByte{2, 0xA3, true},
          Time{}, TimeDataByte{1, 0xD3, false}}},
    };
    // The whole decoded sequence is compared per case, with the case's description on failure.
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.bytes, c.protocol), c.expected) << c.what;
}

// The first call under 467 fixes two settings data bytes, even though the next bytes are decoded
// with 466. Likewise 0xBA under count 3 collects three bytes although later calls pass 4, so the
// fourth byte, 0x04, is ignored.
TEST(DeviceCommand, TheCountIsTheOneThatHeldWhenTheCommandCame) {
    // The version or the time format may change while a command collects its data.
    Framing framing;
    EXPECT_EQ(decodeDeviceByte(framing, 0x5A, {467, D, 4}), DeviceCommand{SettingsChange{false}});
    EXPECT_EQ(decodeDeviceByte(framing, 0x51, {466, D, 4}),
              DeviceCommand(SettingsDataByte{1, 0x51, false}));
    EXPECT_EQ(decodeDeviceByte(framing, 0xA1, {466, D, 4}),
              DeviceCommand(SettingsDataByte{2, 0xA1, true}));

    EXPECT_EQ(decodeDeviceByte(framing, 0xBA, {466, D, 3}), DeviceCommand{Time{}});
    // Each data byte's value equals its index, and only the third is flagged as last.
    for (std::uint8_t i = 1; i <= 3; ++i)
        EXPECT_EQ(decodeDeviceByte(framing, i, {466, D, 4}),
                  DeviceCommand(TimeDataByte{i, i, i == 3}));
    EXPECT_EQ(decodeDeviceByte(framing, 0x04, {466, D, 4}), DeviceCommand{Ignored{0x04}});
}

TEST(DeviceCommand, TheEditionsDifferOnlyInFeaturesAndThe470Quirk) {
    // Every byte value is checked under each version with both editions.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        for (int verze : {454, 466, 467, 469, 470}) {
            // Fresh framings on every pass mean only single-byte decoding is compared, with no
            // data collection carried over.
            Framing difference;
            Framing fourSplit;
            const DeviceCommand d = decodeDeviceByte(difference, byte, {verze, D, 4});
            const DeviceCommand q = decodeDeviceByte(fourSplit, byte, {verze, Q, 4});
            if (std::ranges::find(kFeatureBytes, byte) != kFeatureBytes.end()) {
                EXPECT_TRUE(std::holds_alternative<FeatureText>(d)) << b;
                EXPECT_EQ(q, DeviceCommand{Ignored{byte}}) << b;
            } else if (byte == command_byte::kSettingsChange) {
                EXPECT_EQ(d, DeviceCommand{SettingsChange{verze == 470}}) << verze;
                EXPECT_EQ(q, DeviceCommand{SettingsChange{false}}) << verze;
            } else {
                // Every other byte, including the time command and target states, decodes the same
                // in both editions.
                EXPECT_EQ(d, q) << b;
            }
        }
    }
}
