// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zorvat {

using std::chrono::milliseconds;

// A TCP connection from this process, as any client on the network makes one.
class Connection {
public:
    Connection(const char* address, int port);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(std::string_view bytes);
    // What arrives before the peer closes or the deadline passes.
    std::string readUntilClosed(milliseconds deadline);
    // Up to n bytes, or nothing once the peer closed or the deadline passed.
    std::optional<std::string> read(std::size_t n, milliseconds deadline);
    bool closedByPeer() const { return closed_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};

// A loopback port nobody listens on now.
int freePort();

struct HttpReply {
    int status = 0;
    std::string headers;
    std::string body;
};

// One request as given, the reply read until the server closes.
HttpReply httpExchange(int port, std::string_view request,
                       milliseconds deadline = milliseconds(5000));
HttpReply httpGet(int port, std::string_view path);

// A WebSocket client of the feed: text frames in, masked text frames out.
class FeedClient {
public:
    FeedClient(int port, std::string_view path = "/feed", const char* address = "127.0.0.1");
    // The server took the upgrade.
    bool open() const { return open_; }
    // The next text message's payload; nothing when the connection closed or time ran out.
    std::optional<std::string> next(milliseconds deadline = milliseconds(5000));
    bool sendText(std::string_view payload);
    Connection& connection() { return c_; }

private:
    Connection c_;
    bool open_ = false;
};

} // namespace zorvat
