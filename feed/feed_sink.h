// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace zorvat {

// Where the feed's bytes go (the web server, a broker). Called on the user-interface thread;
// a sink takes the bytes over and returns at once, never waiting for the network.
class FeedSink {
public:
    virtual ~FeedSink() = default;
    // The board changed: its message for every client, and the snapshot it leaves.
    virtual void board(const QByteArray& message, const QByteArray& snapshot) = 0;
    // The results list changed: its whole message, and the snapshot it leaves.
    virtual void results(const QByteArray& message, const QByteArray& snapshot) = 0;
    // The state as it stands, when the sink joins and when the list is put back at start-up.
    virtual void snapshot(const QByteArray& snapshot) = 0;
};

} // namespace zorvat
