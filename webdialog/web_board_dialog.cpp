// SPDX-License-Identifier: GPL-3.0-or-later
#include "web_board_dialog.h"

#include "broker_panel.h"
#include "qr_code.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvat {

// The board is held by reference and must outlive the dialog. A broker adds its own panel, which
// shares the timer factory. Close only closes the dialog and never changes the server.
WebBoardDialog::WebBoardDialog(NetworkBoard& board, TimerFactory& timers, QWidget* parent,
                               BrokerLink* broker)
    : QDialog(parent), board_(board) {
    setObjectName(QStringLiteral("WebBoardDialog"));
    setWindowTitle(QStringLiteral("Tabule v síti"));
    setModal(false);

    on_ = new QCheckBox(QStringLiteral("Tabule v síti zapnuta"), this);
    on_->setObjectName(QStringLiteral("webOn"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("webPort"));
    port_->setRange(1, 65535);
    localOnly_ = new QCheckBox(QStringLiteral("Jen pro tento počítač"), this);
    localOnly_->setObjectName(QStringLiteral("webLocalOnly"));
    auto* applyButton = new QPushButton(QStringLiteral("Použít"), this);
    applyButton->setObjectName(QStringLiteral("webApply"));
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("webState"));
    state_->setWordWrap(true);
    addresses_ = new QLabel(this);
    addresses_->setObjectName(QStringLiteral("webAddresses"));
    addresses_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    addresses_->setOpenExternalLinks(true);
    qr_ = new QrCode(this);
    qr_->setObjectName(QStringLiteral("webQr"));
    qrCaption_ = new QLabel(QStringLiteral("Výsledky v telefonu"), this);
    viewers_ = new QLabel(this);
    viewers_->setObjectName(QStringLiteral("webViewers"));

    // The controls start from the board's saved setup, not from whether the server is running now.
    const WebSetup& s = board_.setup();
    on_->setChecked(s.on);
    port_->setValue(s.port);
    localOnly_->setChecked(s.localOnly);

    auto* form = new QFormLayout;
    form->addRow(on_);
    form->addRow(QStringLiteral("Port:"), port_);
    form->addRow(localOnly_);
    form->addRow(applyButton);
    form->addRow(state_);
    form->addRow(addresses_);
    form->addRow(viewers_);
    auto* qrColumn = new QVBoxLayout;
    qrColumn->addWidget(qr_, 1);
    qrColumn->addWidget(qrCaption_, 0, Qt::AlignHCenter);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    columns->addLayout(qrColumn);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    if (broker)
        all->addWidget(new BrokerPanel(*broker, timers, this));
    all->addWidget(buttons);

    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Only the viewer count is refreshed each second. The state, the addresses and the QR code
    // change only here or after Apply.
    refresh_ = timers.create(1000, [this] { showViewers(); });
    refresh_->setEnabled(true);
    showState();
}

void WebBoardDialog::apply() {
    // The braces fill the setup in the order: on, port, localOnly.
    const std::optional<QString> problem =
        board_.apply({on_->isChecked(), port_->value(), localOnly_->isChecked()});
    // The box is reread from the board so that it shows what the board kept, not what was asked.
    on_->setChecked(board_.setup().on);
    showState(problem.value_or(QString()));
}

// A problem message takes precedence over "Běží." and "Vypnuto.".
void WebBoardDialog::showState(const QString& problem) {
    const bool running = board_.running();
    state_->setText(!problem.isEmpty() ? problem
                    : running          ? QStringLiteral("Běží.")
                                       : QStringLiteral("Vypnuto."));
    QStringList lines;
    if (running) {
        const QStringList index = board_.addresses(QStringLiteral("/"));
        // A running server with no address means the machine has no network to offer, which is
        // said instead of leaving the list blank.
        if (index.isEmpty())
            lines << QStringLiteral("Počítač není připojen k síti.");
        for (const QString& a : index)
            lines << QStringLiteral("<a href=\"%1\">%1</a>").arg(a.toHtmlEscaped());
        lines << QStringLiteral("Stránky: /tabule, /overlay, /vysledky; data: /stav.json, /feed");
    }
    addresses_->setText(lines.join(QStringLiteral("<br>")));
    const QStringList results = board_.addresses(QStringLiteral("/vysledky"));
    // The QR code uses the first results address and is shown only while running. When hidden, its
    // text is set empty, which clears the matrix.
    const bool qr = running && !results.isEmpty();
    qr_->setText(qr ? results.first() : QString());
    qr_->setVisible(qr);
    qrCaption_->setVisible(qr);
    showViewers();
}

// The count is blanked while the server is stopped; the board says viewers can be read from any
// thread.
void WebBoardDialog::showViewers() {
    viewers_->setText(board_.running()
                          ? QStringLiteral("Připojených diváků: %1").arg(board_.viewers())
                          : QString());
}

} // namespace zorvat
