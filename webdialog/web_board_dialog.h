// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "broker_link.h"
#include "network_board.h"
#include "timer.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace zorvat {

class QrCode;

// "Tabule v síti": the built-in web server turned on and off, its port, whether only this
// machine reaches it, the pages' addresses, a QR code of the results page for phones and how
// many viewers follow the feed (refreshed each second while open). Never modal: timing goes on.
class WebBoardDialog : public QDialog {
public:
    // With broker, its part below.
    WebBoardDialog(NetworkBoard& board, TimerFactory& timers, QWidget* parent,
                   BrokerLink* broker = nullptr);

private:
    void apply();
    void showState(const QString& problem = {});
    void showViewers();

    NetworkBoard& board_;
    QCheckBox* on_;
    QSpinBox* port_;
    QCheckBox* localOnly_;
    QLabel* state_;
    QLabel* addresses_;
    QrCode* qr_;
    QLabel* qrCaption_;
    QLabel* viewers_;
    std::unique_ptr<Timer> refresh_;
};

} // namespace zorvat
