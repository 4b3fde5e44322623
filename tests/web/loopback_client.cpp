// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace zorvat {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until end, clamped at zero so that poll always gets a non-negative timeout; once
// the deadline has passed, poll returns at once.
int msLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

// Opens a blocking IPv4 TCP socket and connects to it immediately. If the connect fails, the
// descriptor is closed and fd_ goes back to -1, which connected() then reports as false.
Connection::Connection(const char* address, int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address, &a.sin_addr);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

Connection::~Connection() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Loops because one send may take only part of the bytes. MSG_NOSIGNAL makes a write to a closed
// peer return an error instead of raising SIGPIPE in the test process. An empty view returns true
// without sending anything.
bool Connection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Polls until the socket is readable or the deadline passes, then does a single recv of at most n
// bytes. A timeout or poll error returns nothing and leaves the connection usable. A recv of zero
// or less marks it closed, and every later call then returns nothing at once.
std::optional<std::string> Connection::read(std::size_t n, milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    pollfd p{fd_, POLLIN, 0};
    while (!closed_) {
        const int ready = poll(&p, 1, msLeft(end));
        if (ready <= 0)
            return std::nullopt;
        // The buffer is allocated at n bytes and then shrunk to what actually arrived.
        std::string buffer(n, '\0');
        const ssize_t got = ::recv(fd_, buffer.data(), n, 0);
        if (got <= 0) {
            closed_ = true;
            return std::nullopt;
        }
        buffer.resize(static_cast<std::size_t>(got));
        return buffer;
    }
    return std::nullopt;
}

// Reads in 64 KiB pieces, each given what remains of the one overall deadline, until read returns
// nothing; closedByPeer() then tells a close by the peer apart from a timeout.
std::string Connection::readUntilClosed(milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    std::string all;
    while (const auto part = read(64 * 1024, milliseconds(msLeft(end))))
        all += *part;
    return all;
}

// Binding to port 0 lets the kernel choose an unused loopback port, which getsockname reads back
// before the socket is closed. The port is only known to be free at that moment, and 0 is returned
// if either call fails.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// If the connect or send fails, the reply stays at status 0 with empty parts. The headers are
// everything before the first blank line, or the whole text when there is none. The status is
// parsed from offset 9: "HTTP/1.1 404 Not Found" gives atoi("404 Not Found") = 404.
HttpReply httpExchange(int port, std::string_view request, milliseconds deadline) {
    Connection c("127.0.0.1", port);
    HttpReply reply;
    if (!c.connected() || !c.send(request))
        return reply;
    const std::string all = c.readUntilClosed(deadline);
    const auto split = all.find("\r\n\r\n");
    reply.headers = all.substr(0, split);
    if (split != std::string::npos)
        reply.body = all.substr(split + 4);
    if (all.rfind("HTTP/1.", 0) == 0 && all.size() > 12)
        reply.status = std::atoi(all.c_str() + 9);
    return reply;
}

// Connection: close makes the server end the connection after replying, which is the end that
// readUntilClosed waits for.
HttpReply httpGet(int port, std::string_view path) {
    return httpExchange(port, "GET " + std::string(path) +
                                  " HTTP/1.1\r\nHost: zorvat\r\nConnection: close\r\n\r\n");
}

// Sends an upgrade request with a fixed key. open_ becomes true only when the reply's status line
// begins with "HTTP/1.1 101".
FeedClient::FeedClient(int port, std::string_view path, const char* address) : c_(address, port) {
    if (!c_.connected())
        return;
    c_.send("GET " + std::string(path) +
            " HTTP/1.1\r\nHost: zorvat\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    // The reply's head, byte by byte, so that no frame after it is taken with it.
    std::string head;
    // The head is capped at 4096 bytes. A read that times out after 5 s, or that finds the
    // connection closed, returns early and leaves open_ false.
    while (head.size() < 4096 && head.find("\r\n\r\n") == std::string::npos) {
        const auto b = c_.read(1, milliseconds(5000));
        if (!b)
            return;
        head += *b;
    }
    open_ = head.rfind("HTTP/1.1 101", 0) == 0;
}

// Each frame has a two-byte header: the opcode is the low 4 bits of the first byte, and the length
// is the low 7 bits of the second. A length of 126 means a 16-bit length follows, and 127 means a
// 64-bit one, both big-endian. For example, 0x81 0x7E 0x01 0x00 is a 256-byte text frame. No mask
// key is read, because server frames carry none.
std::optional<std::string> FeedClient::next(milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    // Gathers exactly n bytes over as many reads as needed. All of these reads share the single
    // deadline end, so a slow trickle of bytes still ends on time.
    auto exactly = [&](std::size_t n) -> std::optional<std::string> {
        std::string got;
        while (got.size() < n) {
            const auto part = c_.read(n - got.size(), milliseconds(msLeft(end)));
            if (!part)
                return std::nullopt;
            got += *part;
        }
        return got;
    };
    for (;;) {
        const auto head = exactly(2);
        if (!head)
            return std::nullopt;
        const auto opcode = static_cast<unsigned char>((*head)[0]) & 0x0F;
        std::uint64_t length = static_cast<unsigned char>((*head)[1]) & 0x7F;
        if (length >= 126) {
            const auto ext = exactly(length == 126 ? 2 : 8);
            if (!ext)
                return std::nullopt;
            length = 0;
            for (const char b : *ext)
                length = (length << 8) | static_cast<unsigned char>(b);
        }
        const auto payload = exactly(length);
        if (!payload)
            return std::nullopt;
        // A text frame returns its payload and a close frame ends the feed; any other opcode is
        // dropped, and the loop reads the next frame.
        if (opcode == 0x1)
            return payload;
        if (opcode == 0x8)
            return std::nullopt;
        // Pings and pongs of the connection itself are not messages.
    }
}

// Builds one final text frame (0x81 is the FIN bit plus opcode 1) with the mask bit set in the
// length byte, since client frames must be masked. Lengths under 126 fit in that byte, lengths up
// to 65535 use 126 plus two bytes, and larger ones use 127 plus eight bytes, big-endian. For
// example, 5000 bytes gives 0xFE 0x13 0x88.
bool FeedClient::sendText(std::string_view payload) {
    std::string frame;
    frame += static_cast<char>(0x81);
    const unsigned char masked = 0x80;
    if (payload.size() < 126) {
        frame += static_cast<char>(masked | payload.size());
    } else if (payload.size() < 65536) {
        frame += static_cast<char>(masked | 126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xFF);
    } else {
        frame += static_cast<char>(masked | 127);
        for (int i = 7; i >= 0; --i)
            frame +=
                static_cast<char>((static_cast<std::uint64_t>(payload.size()) >> (8 * i)) & 0xFF);
    }
    // The fixed four-byte mask key follows the length, and payload byte i is XORed with mask[i %
    // 4].
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    frame.append(mask, 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    return c_.send(frame);
}

} // namespace zorvat
