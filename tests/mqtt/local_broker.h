// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvat {

// A mosquitto broker of the test's own on loopback ports nobody used: MQTT and MQTT over
// WebSocket, logins checked against a password file when users are given, and MQTT over TLS
// with a certificate for 127.0.0.1 from a CA made for the test when asked.
class LocalBroker {
public:
    enum class Tls { Off, On };
    explicit LocalBroker(std::map<QString, QString> users = {}, Tls tls = Tls::Off);
    ~LocalBroker();
    LocalBroker(const LocalBroker&) = delete;
    LocalBroker& operator=(const LocalBroker&) = delete;

    // Starts on the same ports as before; true once it takes connections.
    bool start();
    // SIGKILL: no goodbye to anyone.
    void kill();
    // SIGSTOP and SIGCONT: a broker that stops reading, and takes up again.
    void pause();
    void resume();
    int port() const { return port_; }
    int webSocketPort() const { return wsPort_; }
    int tlsPort() const { return tlsPort_; }
    // The CA that signed the broker's certificate.
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }

private:
    QTemporaryDir dir_;
    int port_;
    int wsPort_;
    int tlsPort_ = 0;
    QProcess process_;
};

// A client subscribed to a topic filter: every message it got, in order.
class TopicWatcher {
public:
    struct Message {
        std::string topic;
        QByteArray payload;
        bool retained;
    };
    TopicWatcher(int port, const std::string& filter);
    ~TopicWatcher();
    TopicWatcher(const TopicWatcher&) = delete;
    TopicWatcher& operator=(const TopicWatcher&) = delete;

    // Subscribed (the broker acknowledged) before the deadline.
    bool ready(int waitMs = 5000);
    std::vector<Message> messages() const;
    // The newest payload on topic that passes accept, waiting up to waitMs for one.
    std::optional<QByteArray>
    latest(const std::string& topic, int waitMs = 5000,
           const std::function<bool(const QByteArray&)>& accept = {}) const;

    struct State;

private:
    std::unique_ptr<State> s_;
};

} // namespace zorvat
