// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zorvat {

// The companion's message numbers, both ways: the one place that knows them. Free of Qt, so
// that the Windows transport takes them from here as well.
struct CompanionMessage {
    enum Number : int {
        Settings = 1490,    // ours: version, mode byte; theirs: asks for it
        Result = 1491,      // first two numbers of a result
        PairResult = 1492,  // last two numbers of a two-attack result
        ActualText = 1493,  // theirs: actual.txt is written
        Version = 1494,     // ours: version, precision; theirs: asks for it
        StartOrSplit = 1495 // 0, 0 for the start; row and value for a split
    };
};

} // namespace zorvat
