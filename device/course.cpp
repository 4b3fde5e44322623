// SPDX-License-Identifier: GPL-3.0-or-later
#include "course.h"

#include "command_bytes.h"
#include "settings_bytes.h"

#include <algorithm>
#include <array>

namespace zorvat {

namespace {

// One course: its code, the caption shown for it, and the mode that courseModeOf and
// targetStateText go by.
struct Course {
    std::uint8_t code;
    const char* caption;
    CourseMode mode;
};

// Codes and captions are each unique, so a lookup by either finds at most one entry.
constexpr std::array<Course, 6> kCourses{{
    {1, "Jedna dráha", CourseMode::Track},
    {2, "Dvě dráhy", CourseMode::Track},
    {3, "Tři dráhy", CourseMode::Track},
    {4, "Čtyři dráhy", CourseMode::Track},
    {10, "Jeden útok", CourseMode::OneAttack},
    {12, "Dva útoky", CourseMode::TwoAttacks},
}};

} // namespace

// Searches the six entries in turn; a code not in the table, such as 0 or 5, gives no caption.
std::optional<QString> courseCaption(std::uint8_t code) {
    for (const Course& c : kCourses)
        if (c.code == code)
            return QString::fromUtf8(c.caption);
    return std::nullopt;
}

// Any other caption (the label's initial text among them) counts as tracks.
CourseMode courseModeOf(const QString& drahaCaption) {
    // Asked with every time byte, so the captions are converted once.
    static const std::array<QString, kCourses.size()> captions = [] {
        std::array<QString, kCourses.size()> texts;
        std::ranges::transform(kCourses, texts.begin(),
                               [](const Course& c) { return QString::fromUtf8(c.caption); });
        return texts;
    }();
    // captions[i] was converted from kCourses[i], so the index maps a caption back to its mode;
    // for example "Dva útoky" gives TwoAttacks.
    for (std::size_t i = 0; i < kCourses.size(); ++i)
        if (drahaCaption == captions[i])
            return kCourses[i].mode;
    return CourseMode::Track;
}

// Builds four fields, one per nibble bit from bit 0 up: a finished target shows its label and an
// unfinished one shows spaces. For example, nibble 0b0101 in Track mode gives "1 ", then "   ",
// then "3 ", then "   ".
QString targetStateText(std::uint8_t nibble, CourseMode mode) {
    static const char* const attack[4][2] = {
        {"    ", "L "}, {"   ", "P "}, {"    ", "L "}, {"   ", "P "}};
    static const char* const track[4][2] = {
        {"   ", "1 "}, {"   ", "2 "}, {"   ", "3 "}, {"   ", "4 "}};
    // Any mode other than Track, whether OneAttack or TwoAttacks, uses the L/P table: bits 0 and 2
    // read L, and bits 1 and 3 read P.
    const auto& table = mode == CourseMode::Track ? track : attack;
    QString text;
    for (int bit = 0; bit < 4; ++bit)
        text += QLatin1String(table[bit][(nibble >> bit) & 1]);
    return text;
}

// Any byte that is not one of the eight feature commands gives no text, command bytes included.
std::optional<QString> featureText(std::uint8_t b) {
    switch (b) {
    case command_byte::kFirstSteady:
        return QStringLiteral(" první nebliká, ");
    case command_byte::kFirstBlinking:
        return QStringLiteral(" první bliká, ");
    case command_byte::kInfoLeftRightCentre:
        return QStringLiteral(" Info L/P, C, ");
    case command_byte::kInfoLeftAndRight:
        return QStringLiteral(" Info L, P, ");
    case command_byte::kSecondRowStill:
        return QStringLiteral(" 2. ř. neběží");
    case command_byte::kSecondRowRunning:
        return QStringLiteral(" 2. ř. běží");
    case command_byte::kLedTargets2:
        return QStringLiteral(" LED terč - 2, ");
    case command_byte::kLedTargets4:
        return QStringLiteral(" LED terč - 4, ");
    default:
        return std::nullopt;
    }
}

// Keeps the slot count within 1 to 4 whatever timeCount returns; for example 0 becomes 1 and 6
// becomes 4.
int slotCount(std::uint8_t mode) {
    return std::clamp(timeCount(mode), 1, 4);
}

} // namespace zorvat
