// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <variant>

namespace zorvat {

// Where the feed is published: a broker, how to log in to it and under which topics.
struct BrokerSetup {
    bool on = false;
    QString host;
    int port = 1883;
    bool tls = false;
    QString caFile; // empty: the system's certificates
    QString user;   // empty: no login
    QString password;
    QString prefix; // empty: defaultTopicPrefix()
    bool operator==(const BrokerSetup&) const = default;
};

constexpr int kMqttPort = 1883;
constexpr int kMqttTlsPort = 8883;

// "zorvat/<computer name>".
QString defaultTopicPrefix();
// The prefix the topics are made from: the set one trimmed of slashes, else the default.
QString topicPrefix(const BrokerSetup& setup);
// Whether text may begin a topic that is published to (no wildcards, no empty levels at the
// ends, not too long).
bool usablePrefix(const QString& text);

// mqtt://[user[:password]@]host[:port][/prefix] or mqtts://… (TLS, port 8883 by default);
// the broker turned on, or the reason in Czech why the text is not such an address.
std::variant<BrokerSetup, QString> brokerFromUrl(const QString& url);

} // namespace zorvat
