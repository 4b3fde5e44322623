// SPDX-License-Identifier: GPL-3.0-or-later
// The broker's part of the dialog against a real mosquitto on a loopback port.
#include "broker_panel.h"
#include "controls.h"
#include "local_broker.h"
#include "loopback_client.h"
#include "virtual_time.h"
#include "web_board_dialog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace zorvat {
namespace {

// Fixture whose members are built in declaration order, so the temporary folder, virtual clock and
// feed exist before the board, the broker link and the dialog take them; the board and the link
// are both given the same kq.ini path inside the temporary folder.
class Panel : public ::testing::Test {
protected:
    QTemporaryDir dir;
    VirtualTime time{QDateTime(QDate(2026, 6, 13), QTime(10, 0), Qt::UTC)};
    Feed feed{time};
    NetworkBoard board{feed, dir.filePath(QStringLiteral("kq.ini"))};
    BrokerLink link{feed, dir.filePath(QStringLiteral("kq.ini"))};
    // Unlike the dialog in the server-only fixture, this one is handed the broker link, so its
    // broker panel drives a real connection.
    WebBoardDialog dialog{board, time, nullptr, &link};

    template <class T> T* ui(const char* name) { return control<T>(dialog, name); }
    QString state() { return ui<QLabel>("mqttState")->text(); }
    // The state as the panel shows it once it reads text, refreshed each virtual second.
    QString awaitState(const QString& text) {
        // Real time bounds the wait, so a state that never appears ends the loop after five
        // seconds and the test fails on the returned text instead of hanging.
        QElapsedTimer waited;
        waited.start();
        while (state() != text && !waited.hasExpired(5000)) {
            // Each round gives the connection ten real milliseconds and moves the virtual clock
            // one second, so at most about 500 virtual seconds pass before the limit.
            QThread::msleep(10);
            time.advance(1000);
        }
        return state();
    }
    // The fields are filled before the click, so the apply reads all four of them.
    void fill(bool on, const QString& host, int port, const QString& prefix = {}) {
        ui<QCheckBox>("mqttOn")->setChecked(on);
        ui<QLineEdit>("mqttHost")->setText(host);
        ui<QSpinBox>("mqttPort")->setValue(port);
        ui<QLineEdit>("mqttPrefix")->setText(prefix);
        ui<QPushButton>("mqttApply")->click();
    }
};

// The panel starts off with a masked password, shows the prefixed topics once connected, reports
// the host and port while the broker is gone, and clears the topics when switched off.
TEST_F(Panel, ConnectsShowsTheTopicsAndHidesThePassword) {
    EXPECT_EQ(state(), QStringLiteral("Vypnuto."));
    EXPECT_EQ(ui<QLineEdit>("mqttPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui<QLineEdit>("mqttPrefix")->placeholderText(), defaultTopicPrefix());
    LocalBroker broker;
    ASSERT_TRUE(broker.start());
    fill(true, QStringLiteral("127.0.0.1"), broker.port(), QStringLiteral("liga"));
    EXPECT_EQ(awaitState(QStringLiteral("Připojeno, tabule a výsledky se posílají.")),
              QStringLiteral("Připojeno, tabule a výsledky se posílají."));
    EXPECT_EQ(ui<QLabel>("mqttTopics")->text(),
              QStringLiteral("Témata: liga/board, liga/results, liga/events, liga/status"));

    // Killing the broker after a connection moves the panel to the retry message, which names the
    // port it was using.
    broker.kill();
    const QString away = QStringLiteral("Broker na 127.0.0.1:%1 není dostupný. Zkouším to znovu.")
                             .arg(broker.port());
    EXPECT_EQ(awaitState(away), away);

    // Switching off is shown at once, with no wait on the clock.
    fill(false, QStringLiteral("127.0.0.1"), broker.port());
    EXPECT_EQ(state(), QStringLiteral("Vypnuto."));
    EXPECT_EQ(ui<QLabel>("mqttTopics")->text(), QString());
}

TEST_F(Panel, WhatCannotBeUsedIsSaidAndTheBoxGoesOff) {
    struct Case {
        const char* host;
        const char* prefix;
        const char* said;
    };
    const Case cases[] = {
        {"", "", "Zadejte počítač s brokerem."},
        {"  ", "liga", "Zadejte počítač s brokerem."},
        {"127.0.0.1", "liga/#", "Téma nesmí obsahovat + ani # ani začínat či končit lomítkem."},
        {"127.0.0.1", "/liga", "Téma nesmí obsahovat + ani # ani začínat či končit lomítkem."},
    };
    for (const Case& c : cases) {
        // These inputs are rejected on apply, before any connection, so the port only needs to be
        // a free one.
        fill(true, QString::fromUtf8(c.host), freePort(), QString::fromUtf8(c.prefix));
        EXPECT_EQ(state(), QString::fromUtf8(c.said)) << c.host << c.prefix;
        EXPECT_FALSE(ui<QCheckBox>("mqttOn")->isChecked()) << c.host << c.prefix;
        EXPECT_EQ(link.state().phase, BrokerPhase::Off) << c.host << c.prefix;
    }
}

// The port follows the TLS box only while it holds the other default: 1883 becomes 8883 and back,
// but a typed 9001 stays.
TEST_F(Panel, TlsTakesItsUsualPortUnlessAnotherWasTyped) {
    auto* port = ui<QSpinBox>("mqttPort");
    auto* tls = ui<QCheckBox>("mqttTls");
    EXPECT_EQ(port->value(), 1883);
    tls->setChecked(true);
    EXPECT_EQ(port->value(), 8883);
    tls->setChecked(false);
    EXPECT_EQ(port->value(), 1883);
    port->setValue(9001);
    tls->setChecked(true);
    EXPECT_EQ(port->value(), 9001);
}

} // namespace
} // namespace zorvat
