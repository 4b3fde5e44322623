// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "time_text.h"

#include <QString>
#include <QtGlobal>
#include <array>

namespace zorvat {

// One of the board's four split rows, as shown: empty until its split is taken.
struct BoardRow {
    QString caption;
    QString time;
    bool operator==(const BoardRow&) const = default;
};

// The start of the running time on both clocks, so that another screen can run the clock
// itself: the monotonic reading for this machine, the wall-clock instant for the others.
struct ClockAnchor {
    qint64 monotonicMs = 0;
    qint64 wallMs = 0;
    bool operator==(const ClockAnchor&) const = default;
};

// Everything the board shows at one moment; the board window renders it, and every other
// screen that shows the board is fed the same value.
struct BoardContent {
    QString team;
    // The captions typed for the rows: the caption column is as wide as the longest of them.
    std::array<QString, 4> captions;
    // Rows fill in order; a row is taken once it shows a time.
    std::array<BoardRow, 4> rows;
    bool startBanner = false;
    QString movingText;
    // The strip is hidden while the moving text is being edited.
    bool movingTextShown = true;
    Precision precision = Precision::Hundredths;
    // The last start; clockRunning while the running time runs.
    ClockAnchor clock;
    bool clockRunning = false;
    // The running time's own: firmware that runs in hundredths only keeps it there.
    Precision clockPrecision = Precision::Hundredths;

    int rowsTaken() const {
        int n = 0;
        while (n < 4 && !rows[n].time.isEmpty())
            ++n;
        return n;
    }
    std::array<QString, 4> rowTimes() const {
        return {rows[0].time, rows[1].time, rows[2].time, rows[3].time};
    }
    bool operator==(const BoardContent&) const = default;
};

} // namespace zorvat
