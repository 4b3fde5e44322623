// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_model.h"

namespace zorvat {

// Equal content is dropped, so listeners hear each distinct state once and a change that changes
// nothing stays silent.
void BoardModel::publishIfChanged(BoardContent next) {
    if (next == content_)
        return;
    // content_ is updated before publishing, so a listener that reads content() during
    // boardChanged already sees the new state.
    content_ = std::move(next);
    out_.boardChanged(content_);
}

void BoardModel::setTeam(const QString& team) {
    change([&](BoardContent& c) { c.team = team; });
}

void BoardModel::setCaptions(const std::array<QString, 4>& captions) {
    change([&](BoardContent& c) { c.captions = captions; });
}

void BoardModel::setRow(int row, const QString& caption, const QString& time) {
    // at() checks row against the rows rather than indexing unchecked.
    change([&](BoardContent& c) { c.rows.at(row) = {caption, time}; });
}

void BoardModel::clearRows() {
    change([](BoardContent& c) { c.rows = {}; });
}

void BoardModel::setStartBanner(bool shown) {
    change([&](BoardContent& c) { c.startBanner = shown; });
}

void BoardModel::setMovingText(const QString& text, bool shown) {
    change([&](BoardContent& c) {
        c.movingText = text;
        c.movingTextShown = shown;
    });
}

void BoardModel::setPrecision(Precision precision) {
    change([&](BoardContent& c) { c.precision = precision; });
}

// All three fields change inside one change call, so listeners get a single publication.
void BoardModel::startClock(ClockAnchor anchor, Precision precision) {
    change([&](BoardContent& c) {
        c.clock = anchor;
        c.clockRunning = true;
        c.clockPrecision = precision;
    });
}

// Only the running flag changes; the anchor and precision stay as they were.
void BoardModel::stopClock() {
    change([](BoardContent& c) { c.clockRunning = false; });
}

} // namespace zorvat
