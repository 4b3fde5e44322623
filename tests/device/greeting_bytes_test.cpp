// SPDX-License-Identifier: GPL-3.0-or-later
#include "greeting_bytes.h"
#include "version_table.h"

#include <gtest/gtest.h>

using namespace zorvat;

namespace {

struct GreetingCase {
    int version;
    SettingsBytes settings;
    std::vector<std::uint8_t> onTheLine;
};

// Before 466 the mode's nibbles are exchanged and the target keeps its low nibble, and a reset
// follows; 466 to 468 send four bytes as stored; 469 and 470 as stored, then a reset. A
// version no device has (500) greets the older way.
const GreetingCase kGreetings[] = {
    {454, {0x51, 0xA1, 0xAE}, {0x00, 0x15, 0x01, 0xAE, 0xAA}},
    {456, {0xDC, 0xA2, 0xAC}, {0x00, 0xCD, 0x02, 0xAC, 0xAA}},
    {457, {0x32, 0xA1, 0xAC}, {0x00, 0x23, 0x01, 0xAC, 0xAA}},
    {458, {0x7A, 0xA2, 0xAE}, {0x00, 0xA7, 0x02, 0xAE, 0xAA}},
    {462, {0x83, 0xA2, 0xAE}, {0x00, 0x38, 0x02, 0xAE, 0xAA}},
    {463, {0x04, 0xA1, 0xAE}, {0x00, 0x40, 0x01, 0xAE, 0xAA}},
    {466, {0xDC, 0xA2, 0xAE}, {0x00, 0xDC, 0xA2, 0xAE}},
    {467, {0x51, 0x12, 0xAE}, {0x00, 0x51, 0x12, 0xAE}},
    {468, {0x33, 0xA1, 0xAC}, {0x00, 0x33, 0xA1, 0xAC}},
    {469, {0xDA, 0xA2, 0xAE}, {0x00, 0xDA, 0xA2, 0xAE, 0xAA}},
    {470, {0x61, 0xA1, 0xAC}, {0x00, 0x61, 0xA1, 0xAC, 0xAA}},
    {500, {0x51, 0xA2, 0xAE}, {0x00, 0x15, 0x02, 0xAE, 0xAA}},
};

TEST(GreetingBytes, EachVersionGreetsInItsLayout) {
    for (const GreetingCase& c : kGreetings) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(greetingBytes(c.version, c.settings), c.onTheLine);
    }
}

// The difference edition knows every version that has a device, so what it reads back from
// the line must be the settings the device greeted with.
TEST(GreetingBytes, TheProgramReadsBackTheSettings) {
    for (const GreetingCase& c : kGreetings) {
        SCOPED_TRACE(c.version);
        const std::vector<std::uint8_t> line = greetingBytes(c.version, c.settings);
        ASSERT_GE(line.size(), 4U);
        SettingsBytes read{line[1], line[2], line[3]};
        if (!isNewGreetingVersion(c.version, Edition::Difference))
            convertOlderGreeting(read);
        EXPECT_EQ(read, c.settings);
    }
}

} // namespace
