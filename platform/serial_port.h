// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listeners.h"
#include "stamped_byte.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace zorvat {

// The device line as the program uses it: exclusive open by COM name, 9600 8N1 without flow
// control, the two modem-control lines, and bytes read as they arrive and stamped there, so
// that a busy user-interface thread cannot shift a time.
class SerialPort {
public:
    // At most this many received bytes wait to be decoded, here and in the window; beyond it
    // the oldest are dropped. 9600 baud carries 960 bytes a second, so this is over four
    // seconds of a line that never pauses, while a device sends a few dozen bytes an attempt
    // and the window is held up for two seconds at most (a companion that does not answer).
    static constexpr std::size_t kMaxWaiting = 4096;
    // Keeps the newest kMaxWaiting of bytes waiting to be decoded; how many older ones went.
    static std::size_t dropOldest(std::deque<StampedByte>& waiting) {
        if (waiting.size() <= kMaxWaiting)
            return 0;
        const std::size_t excess = waiting.size() - kMaxWaiting;
        waiting.erase(waiting.begin(), waiting.begin() + std::ptrdiff_t(excess));
        return excess;
    }

    virtual ~SerialPort() = default;
    // False when the port does not exist or is held elsewhere.
    virtual bool open(const QString& comName) = 0;
    // Opens the port last opened again, its name resolved anew; false unless the name leads to
    // the same kind of device as before, so a lost adapter is never replaced by another port.
    virtual bool reopen() = 0;
    // 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, RTS and DTR low.
    // A setting the port refuses is ignored.
    virtual void configure() = 0;
    virtual void setRts(bool high) = 0;
    virtual void setDtr(bool high) = 0;
    virtual bool isOpen() const = 0;
    // The bytes received since the last call, oldest first. Empty when the port is closed.
    virtual std::vector<StampedByte> takeReceived() = 0;
    // How many received bytes were dropped untaken since the last call (kMaxWaiting).
    virtual std::size_t takeDropped() = 0;
    // Closing a closed port does nothing; bytes not yet taken are lost with it.
    virtual void close() = 0;

    // Told on the user-interface thread.
    class Listener {
    public:
        // Bytes wait to be taken (once per batch).
        virtual void bytesArrived() = 0;
        // The open port failed (adapter pulled out, line hung up) and is closed by now; the
        // text is the system's reason.
        virtual void linkLost(const QString& reason) = 0;

    protected:
        ~Listener() = default;
    };
    Listeners<Listener>::Subscription subscribe(Listener& l) { return listeners_.subscribe(l); }

    // For the port's implementation, on the user-interface thread.
    void notifyArrived() {
        listeners_.notify([](Listener& l) { l.bytesArrived(); });
    }
    void notifyLost(const QString& reason) {
        listeners_.notify([&](Listener& l) { l.linkLost(reason); });
    }

private:
    Listeners<Listener> listeners_;
};

} // namespace zorvat
