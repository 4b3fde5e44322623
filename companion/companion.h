// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listeners.h"

#include <cstdint>

namespace zorvat {

// Numbered messages exchanged with the companion results program. Free of Qt so that the
// Windows transport can be plain Win32.
class Companion {
public:
    // Hears the messages the companion sends to us.
    class Listener {
    public:
        virtual void messageReceived(int msg, std::int32_t wParam, std::int32_t lParam) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~Companion() = default;
    // Looked up anew for every message: the companion may come and go at any time.
    virtual bool windowExists() = 0;
    // Synchronous; the companion's answer is not used.
    virtual void send(int msg, std::int32_t wParam, std::int32_t lParam) = 0;

    // Sends only when the companion is there; a missing companion is not an error.
    void sendIfPresent(int msg, std::int32_t wParam, std::int32_t lParam) {
        if (windowExists())
            send(msg, wParam, lParam);
    }

    Listeners<Listener>::Subscription subscribe(Listener& l) { return listeners_.subscribe(l); }

    // A message from the companion, passed to the listeners.
    void received(int msg, std::int32_t wParam, std::int32_t lParam) {
        listeners_.notify([&](Listener& l) { l.messageReceived(msg, wParam, lParam); });
    }

private:
    Listeners<Listener> listeners_;
};

} // namespace zorvat
