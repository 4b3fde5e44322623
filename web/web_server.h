// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "feed_sink.h"

#include <QString>
#include <memory>
#include <optional>

namespace zorvat {

struct WebServerOptions {
    int port = 8080; // 0: any free port
    bool localOnly = false;
    // Feed clients served at once; more are refused.
    int maxClients = 1000;
    // Messages waiting for one feed client; a client that falls this far behind is dropped.
    int queueLimit = 64;
};

// The built-in web server: the pages compiled in under ":/web/", the state as /stav.json and
// the feed as a WebSocket at /feed. Read-only: a client can ask for the state and a pong,
// nothing else. It serves on a thread of its own; as a feed sink it takes the bytes over under
// a lock and wakes that thread, so the user-interface thread never waits for the network.
class WebServer final : public FeedSink {
public:
    WebServer();
    ~WebServer() override;
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens and serves; the reason, for the timekeeper, when it cannot. A running server
    // is stopped first.
    std::optional<QString> start(const WebServerOptions& options);
    // Closes every connection and stops listening.
    void stop();
    bool running() const;
    // The port listened on, 0 when stopped.
    int port() const;
    // Feed clients connected now; read from any thread.
    int viewers() const;

    void board(const QByteArray& message, const QByteArray& snapshot) override;
    void results(const QByteArray& message, const QByteArray& snapshot) override;
    void snapshot(const QByteArray& snapshot) override;

    struct Service;

private:
    void handOver(const QByteArray* message, const QByteArray& snapshot);

    std::unique_ptr<Service> s_;
};

} // namespace zorvat
