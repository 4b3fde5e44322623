// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "broker_setup.h"
#include "feed.h"
#include "mqtt_publisher.h"

#include <QString>
#include <optional>

namespace zorvat {

// The feed's publisher as the program runs it: fed by the feed, turned on and off as set, the
// setting remembered in kq.ini's section of its own.
class BrokerLink {
public:
    BrokerLink(Feed& feed, QString settingsPath);
    ~BrokerLink();
    BrokerLink(const BrokerLink&) = delete;
    BrokerLink& operator=(const BrokerLink&) = delete;

    // What kq.ini holds; an unusable value reads as its default.
    static BrokerSetup stored(const QString& settingsPath);

    const BrokerSetup& setup() const { return setup_; }
    // Starts, restarts or stops publishing as set and, when remember says so, keeps the
    // setting in kq.ini; the reason for the timekeeper when it could not be kept. A broker
    // that cannot be reached is no reason: state() tells it while it is retried.
    std::optional<QString> apply(const BrokerSetup& setup, bool remember = true);
    // At start-up: the command line's choice for this run, else kq.ini's. Either way the
    // setting shown in the dialog is the one in force, also when publishing is off.
    std::optional<QString> startAsSet(const std::optional<BrokerSetup>& commandLine);
    BrokerState state() const { return publisher_.state(); }

private:
    Feed& feed_;
    QString settingsPath_;
    BrokerSetup setup_;
    MqttPublisher publisher_;
};

} // namespace zorvat
