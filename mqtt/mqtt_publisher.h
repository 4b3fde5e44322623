// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "broker_setup.h"
#include "feed_sink.h"

#include <QString>
#include <memory>

class QThread;

namespace zorvat {

enum class BrokerPhase { Off, Connecting, Connected, Retrying };

// How the connection to the broker stands, for the timekeeper.
struct BrokerState {
    BrokerPhase phase = BrokerPhase::Off;
    QString problem; // Retrying: why the last attempt failed
    int retryMs = 0; // Retrying: the wait before the next attempt
};

// Topics under the prefix: the retained board and results, every change on "events" (not
// retained) and "online"/"offline" on the retained "status", "offline" being the last will.
// The connection lives on a thread of its own (with a Qt event loop: the application must
// exist); as a feed sink it only takes the bytes over
// under a lock, so the user-interface thread never waits for the broker. What waits is
// bounded: the latest board and results, and the newest events.
class MqttPublisher final : public FeedSink {
public:
    MqttPublisher();
    ~MqttPublisher() override;
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // Connects, and keeps reconnecting with growing pauses until stopped; a running publisher
    // is stopped first.
    void start(const BrokerSetup& setup);
    // Says "offline", disconnects and ends the thread.
    void stop();
    bool running() const { return thread_ != nullptr; }
    // Read from any thread.
    BrokerState state() const;

    void board(const QByteArray& message, const QByteArray& snapshot) override;
    void results(const QByteArray& message, const QByteArray& snapshot) override;
    void snapshot(const QByteArray& snapshot) override;

    // Events waiting for a slow broker; more push the oldest out.
    static constexpr int kEventsWaiting = 64;

    struct Shared;
    class Link;

private:
    void handOver(const QByteArray* board, const QByteArray* results, const QByteArray* event);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QThread> thread_;
    Link* link_ = nullptr;
};

} // namespace zorvat
