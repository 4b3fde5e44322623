// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempt_events.h"
#include "board_content.h"

namespace zorvat {

// What the board shows, kept in one place. Every change is published once, as the new
// content, through the attempt events; a change that changes nothing is not published.
class BoardModel {
public:
    explicit BoardModel(AttemptEvents& out) : out_(out) {}
    BoardModel(const BoardModel&) = delete;
    BoardModel& operator=(const BoardModel&) = delete;

    const BoardContent& content() const { return content_; }

    // Several changes made in f are published together.
    template <typename F> void change(F f) {
        BoardContent next = content_;
        f(next);
        publishIfChanged(std::move(next));
    }

    void setTeam(const QString& team);
    void setCaptions(const std::array<QString, 4>& captions);
    void setRow(int row, const QString& caption, const QString& time);
    void clearRows();
    void setStartBanner(bool shown);
    void setMovingText(const QString& text, bool shown);
    void setPrecision(Precision precision);
    void startClock(ClockAnchor anchor, Precision precision);
    void stopClock();

private:
    void publishIfChanged(BoardContent next);

    AttemptEvents& out_;
    BoardContent content_;
};

} // namespace zorvat
