// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "broker_link.h"
#include "timer.h"

#include <QGroupBox>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zorvat {

// The broker part of "Tabule v síti": publishing turned on and off, the broker's address,
// TLS and its certificates, the login (the password never shown) and the topics' prefix, with
// how the connection stands (refreshed each second).
class BrokerPanel : public QGroupBox {
public:
    BrokerPanel(BrokerLink& link, TimerFactory& timers, QWidget* parent);

    // The state of the connection in words.
    static QString describe(const BrokerState& state);

private:
    void apply();
    void showState(const QString& problem = {});

    BrokerLink& link_;
    QCheckBox* on_;
    QLineEdit* host_;
    QSpinBox* port_;
    QCheckBox* tls_;
    QLineEdit* caFile_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* prefix_;
    QLabel* state_;
    QLabel* topics_;
    std::unique_ptr<Timer> refresh_;
};

} // namespace zorvat
