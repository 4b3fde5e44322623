// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stamped_byte.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>

namespace zorvat {

// What a result sent to the companion: 1491 always, 1492 for two-number entries.
struct ResultNumbers {
    qint32 w1491, l1491;
    std::optional<std::pair<qint32, qint32>> m1492;
    bool operator==(const ResultNumbers&) const = default;
};

// One results-list entry; no numbers when its text did not convert and nothing was sent.
struct JournalEntry {
    QString text;
    std::optional<ResultNumbers> numbers;
    bool operator==(const JournalEntry&) const = default;
};

// Who ran and how the times read: the team as the board showed it, the course as the time panel
// named it and the display's decimals (0 where a journal made before them cannot say).
struct AttemptFacts {
    QString team, course;
    int decimals = 0;
    bool operator==(const AttemptFacts&) const = default;
    // For test messages.
    friend void PrintTo(const AttemptFacts& f, std::ostream* os) {
        *os << '{' << f.team.toStdString() << " | " << f.course.toStdString() << " | " << f.decimals
            << '}';
    }
};

// A board row's split as it was shown: its time and the caption typed for the row.
struct SplitCell {
    QString text, caption;
    bool operator==(const SplitCell&) const = default;
};
using AttemptSplits = std::array<std::optional<SplitCell>, 4>; // rows 1 to 4

// An entry of an unfinished session, listed again, with the splits its attempt took.
struct RestoredResult {
    QString text;
    AttemptSplits splits;
    bool operator==(const RestoredResult&) const = default;
};

} // namespace zorvat
