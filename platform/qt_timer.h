// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timer.h"

#include <memory>

namespace zorvat {

// QTimer-backed timers; short intervals get Qt::PreciseTimer so that the frame timer, which
// ticks every 16 ms, is not coarsened to 5 % of its interval.
class QtTimerFactory final : public TimerFactory {
public:
    QtTimerFactory();
    ~QtTimerFactory() override;
    std::unique_ptr<Timer> create(int intervalMs, std::function<void()> onTimeout) override;
    void setHeld(bool held) override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace zorvat
