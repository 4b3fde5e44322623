// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_timer.h"

#include <QTimer>
#include <vector>

namespace zorvat {

class QtTimer;

// Held by the factory and by each timer it made, so a timer outliving the factory still reads the
// hold flag and its own list.
struct QtTimerFactory::Shared {
    bool held = false;
    std::vector<QtTimer*> timers;
};

class QtTimer final : public Timer {
public:
    QtTimer(std::shared_ptr<QtTimerFactory::Shared> shared, int intervalMs,
            std::function<void()> onTimeout)
        : shared_(std::move(shared)), onTimeout_(std::move(onTimeout)) {
        timer_.setInterval(intervalMs);
        // The cut is strict: a 19 ms timer is precise, a 20 ms one coarse.
        timer_.setTimerType(intervalMs < 20 ? Qt::PreciseTimer : Qt::CoarseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
        // Registered so setHeld(false) can reach it; the destructor unregisters it, so the list
        // never keeps a destroyed timer.
        shared_->timers.push_back(this);
    }
    ~QtTimer() override { std::erase(shared_->timers, this); }

    void setEnabled(bool on) override {
        if (on && !timer_.isActive())
            timer_.start();
        else if (!on) {
            timer_.stop();
            pending_ = false;
        }
    }
    bool isEnabled() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }

    // During a hold a tick only sets pending_, so any number of ticks in one hold become a single
    // late tick.
    void fire() {
        if (shared_->held) {
            pending_ = true;
            return;
        }
        onTimeout_();
    }
    // The tick that came due during the hold runs from the event loop, once the code that
    // held the timers has returned, never inside it.
    void postPending() {
        if (!pending_)
            return;
        pending_ = false;
        // Queued with timer_ as context, so the call is dropped if the timer is destroyed before
        // the event loop gets to it.
        QMetaObject::invokeMethod(
            &timer_,
            [this] {
                // A timer disabled after the release gets no late tick.
                if (timer_.isActive())
                    fire();
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<QtTimerFactory::Shared> shared_;
    std::function<void()> onTimeout_;
    QTimer timer_;
    bool pending_ = false;
};

QtTimerFactory::QtTimerFactory() : shared_(std::make_shared<Shared>()) {}

QtTimerFactory::~QtTimerFactory() = default;

std::unique_ptr<Timer> QtTimerFactory::create(int intervalMs, std::function<void()> onTimeout) {
    return std::make_unique<QtTimer>(shared_, intervalMs, std::move(onTimeout));
}

void QtTimerFactory::setHeld(bool held) {
    shared_->held = held;
    if (!held) {
        for (QtTimer* t : shared_->timers)
            t->postPending();
    }
}

} // namespace zorvat
