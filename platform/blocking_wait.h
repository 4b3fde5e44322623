// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timer.h"

namespace zorvat {

// The user-interface thread waiting inside a call that stands for a blocking one (a
// synchronous companion send, which still handles the companion's own messages): meanwhile
// our timers are held and device bytes wait, as behind a blocked thread. A wait begun inside
// another counts as part of it.
class BlockingWait {
public:
    explicit BlockingWait(TimerFactory& timers) : timers_(timers) {}
    BlockingWait(const BlockingWait&) = delete;
    BlockingWait& operator=(const BlockingWait&) = delete;

    bool isWaiting() const { return depth_ > 0; }

    // Waits for as long as it lives.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(BlockingWait& wait) : wait_(wait) {
            if (wait_.depth_++ == 0)
                wait_.timers_.setHeld(true);
        }
        ~Scope() {
            if (--wait_.depth_ == 0)
                wait_.timers_.setHeld(false);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BlockingWait& wait_;
    };

private:
    TimerFactory& timers_;
    int depth_ = 0;
};

} // namespace zorvat
