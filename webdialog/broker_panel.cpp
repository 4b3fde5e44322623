// SPDX-License-Identifier: GPL-3.0-or-later
#include "broker_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zorvat {

namespace {

// Gives the field an object name, as every other widget in this panel gets, so each one can be
// found by name.
QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// Builds the fields and fills them from the link's current setup before any signal is connected.
// It then lays them out, connects Apply and the TLS box, and starts the one-second refresh. The
// link is held by reference, so it must outlive the panel.
BrokerPanel::BrokerPanel(BrokerLink& link, TimerFactory& timers, QWidget* parent)
    : QGroupBox(QStringLiteral("Broker MQTT"), parent), link_(link) {
    setObjectName(QStringLiteral("brokerPanel"));
    on_ = new QCheckBox(QStringLiteral("Posílat tabuli a výsledky brokeru"), this);
    on_->setObjectName(QStringLiteral("mqttOn"));
    host_ = lineEdit("mqttHost", this);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("mqttPort"));
    // The spin box cannot hold 0, so apply() always passes a port between 1 and 65535.
    port_->setRange(1, 65535);
    tls_ = new QCheckBox(QStringLiteral("Šifrovaně (TLS)"), this);
    tls_->setObjectName(QStringLiteral("mqttTls"));
    caFile_ = lineEdit("mqttCaFile", this);
    caFile_->setPlaceholderText(QStringLiteral("certifikáty systému"));
    user_ = lineEdit("mqttUser", this);
    password_ = lineEdit("mqttPassword", this);
    password_->setEchoMode(QLineEdit::Password);
    prefix_ = lineEdit("mqttPrefix", this);
    prefix_->setPlaceholderText(defaultTopicPrefix());
    auto* applyButton = new QPushButton(QStringLiteral("Použít"), this);
    applyButton->setObjectName(QStringLiteral("mqttApply"));
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("mqttState"));
    state_->setWordWrap(true);
    topics_ = new QLabel(this);
    topics_->setObjectName(QStringLiteral("mqttTopics"));
    topics_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Loading happens before the toggled connection below, so restoring a saved TLS setting never
    // rewrites the saved port.
    const BrokerSetup& s = link_.setup();
    on_->setChecked(s.on);
    host_->setText(s.host);
    port_->setValue(s.port);
    tls_->setChecked(s.tls);
    caFile_->setText(s.caFile);
    user_->setText(s.user);
    password_->setText(s.password);
    prefix_->setText(s.prefix);

    auto* form = new QFormLayout(this);
    form->addRow(on_);
    form->addRow(QStringLiteral("Broker:"), host_);
    form->addRow(QStringLiteral("Port:"), port_);
    form->addRow(tls_);
    form->addRow(QStringLiteral("Soubor certifikátů:"), caFile_);
    form->addRow(QStringLiteral("Jméno:"), user_);
    form->addRow(QStringLiteral("Heslo:"), password_);
    form->addRow(QStringLiteral("Téma:"), prefix_);
    form->addRow(applyButton);
    form->addRow(state_);
    form->addRow(topics_);

    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    // The usual port goes with TLS unless another was typed.
    connect(tls_, &QCheckBox::toggled, this, [this](bool on) {
        // A port is swapped only when it equals the other mode's default. Turning TLS on with
        // kMqttPort shown gives kMqttTlsPort, and turning it off does the reverse. Any other typed
        // port, such as 1999, is left alone.
        if (port_->value() == (on ? kMqttPort : kMqttTlsPort))
            port_->setValue(on ? kMqttTlsPort : kMqttPort);
    });
    // Each tick calls showState() with no problem, so a validation message stays for at most about
    // a second before the link's state replaces it. The timer is owned by refresh_ and dies with
    // the panel.
    refresh_ = timers.create(1000, [this] { showState(); });
    refresh_->setEnabled(true);
    showState();
}

// Only Retrying depends on the state's text: the link's problem comes first, then the retry
// notice. A phase outside the switch gives an empty string.
QString BrokerPanel::describe(const BrokerState& state) {
    switch (state.phase) {
    case BrokerPhase::Off:
        return QStringLiteral("Vypnuto.");
    case BrokerPhase::Connecting:
        return QStringLiteral("Připojuji se k brokeru…");
    case BrokerPhase::Connected:
        return QStringLiteral("Připojeno, tabule a výsledky se posílají.");
    case BrokerPhase::Retrying:
        return state.problem + QStringLiteral(" Zkouším to znovu.");
    }
    return {};
}

// Host, certificate file and prefix are trimmed; the user name and password are taken exactly as
// typed. A missing host while publishing is on, or a prefix that usablePrefix rejects, turns
// publishing off in the setup and in the box. The setup is still handed to the link.
void BrokerPanel::apply() {
    BrokerSetup s;
    s.on = on_->isChecked();
    s.host = host_->text().trimmed();
    s.port = port_->value();
    s.tls = tls_->isChecked();
    s.caFile = caFile_->text().trimmed();
    s.user = user_->text();
    s.password = password_->text();
    s.prefix = prefix_->text().trimmed();
    QString problem;
    if (s.on && s.host.isEmpty())
        problem = QStringLiteral("Zadejte počítač s brokerem.");
    else if (!s.prefix.isEmpty() && !usablePrefix(s.prefix))
        problem = QStringLiteral("Téma nesmí obsahovat + ani # ani začínat či končit lomítkem.");
    if (!problem.isEmpty()) {
        s.on = false;
        on_->setChecked(false);
    }
    // The link's own objection is shown only when the form raised none, so the more specific form
    // message wins.
    if (const auto notKept = link_.apply(s); notKept && problem.isEmpty())
        problem = *notKept;
    showState(problem);
}

// A non-empty problem replaces the status and clears the topic list until the next refresh.
// Otherwise the topics are built from the link's saved setup, not from the fields, and are hidden
// while the phase is Off.
void BrokerPanel::showState(const QString& problem) {
    if (!problem.isEmpty()) {
        state_->setText(problem);
        topics_->clear();
        return;
    }
    const BrokerState st = link_.state();
    state_->setText(describe(st));
    const QString prefix = topicPrefix(link_.setup());
    topics_->setText(
        st.phase == BrokerPhase::Off
            ? QString()
            : QStringLiteral("Témata: %1/board, %1/results, %1/events, %1/status").arg(prefix));
}

} // namespace zorvat
