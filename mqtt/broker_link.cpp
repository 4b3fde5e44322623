// SPDX-License-Identifier: GPL-3.0-or-later
#include "broker_link.h"

#include "settings_file.h"

#include <QDir>

namespace zorvat {

namespace {

constexpr const char* kSection = "MQTT";

// Out of sight at a glance, not encrypted: whoever reads kq.ini can decode it.
QString hidden(const QString& password) {
    // The UTF-8 bytes in base64, whose alphabet is ASCII, so Latin-1 holds them unchanged.
    return QString::fromLatin1(password.toUtf8().toBase64());
}

QString shown(const QString& stored) {
    // A stored value that is not valid base64, such as one typed in by hand, reads as an empty
    // password rather than as garbled bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QString::fromUtf8(*decoded) : QString();
}

} // namespace

BrokerLink::BrokerLink(Feed& feed, QString settingsPath)
    : feed_(feed), settingsPath_(std::move(settingsPath)) {
    feed_.addSink(publisher_);
}

BrokerLink::~BrokerLink() {
    // Stopping first ends the thread before the feed stops handing bytes over.
    publisher_.stop();
    feed_.removeSink(publisher_);
}

BrokerSetup BrokerLink::stored(const QString& settingsPath) {
    const SettingsFile ini(settingsPath);
    BrokerSetup s;
    s.host = ini.readString(kSection, "Server").trimmed();
    // On only for exactly 1 with a server: Zapnuto=1 with an empty Server reads as off.
    s.on = ini.readInt(kSection, "Zapnuto", 0) == 1 && !s.host.isEmpty();
    s.tls = ini.readInt(kSection, "TLS", 0) == 1;
    // The default port follows TLS; e.g. TLS=1 with Port=0 or Port=70000 keeps 8883.
    s.port = s.tls ? kMqttTlsPort : kMqttPort;
    const int port = ini.readInt(kSection, "Port", s.port);
    if (port >= 1 && port <= 65535)
        s.port = port;
    s.caFile = ini.readString(kSection, "CA");
    s.user = ini.readString(kSection, "Uzivatel");
    s.password = shown(ini.readString(kSection, "Heslo"));
    const QString prefix = ini.readString(kSection, "Tema");
    // An unusable prefix leaves the field empty, which topicPrefix() turns into the default.
    if (usablePrefix(prefix))
        s.prefix = prefix;
    return s;
}

std::optional<QString> BrokerLink::apply(const BrokerSetup& setup, bool remember) {
    setup_ = setup;
    if (setup_.on && !setup_.host.isEmpty())
        publisher_.start(setup_);
    else
        publisher_.stop();
    if (!remember)
        return std::nullopt;
    SettingsFile ini(settingsPath_);
    // && stops at the first failed write, and nothing is written when the file reported a problem
    // on loading.
    const bool kept = ini.loadProblem().isEmpty() &&
                      ini.writeInt(kSection, "Zapnuto", setup_.on ? 1 : 0) &&
                      ini.writeString(kSection, "Server", setup_.host) &&
                      ini.writeInt(kSection, "Port", setup_.port) &&
                      ini.writeInt(kSection, "TLS", setup_.tls ? 1 : 0) &&
                      ini.writeString(kSection, "CA", setup_.caFile) &&
                      ini.writeString(kSection, "Uzivatel", setup_.user) &&
                      ini.writeString(kSection, "Heslo", hidden(setup_.password)) &&
                      ini.writeString(kSection, "Tema", setup_.prefix);
    if (kept)
        return std::nullopt;
    return QStringLiteral("Nastavení brokeru se nepodařilo uložit do %1.")
        .arg(QDir::toNativeSeparators(settingsPath_));
}

std::optional<QString> BrokerLink::startAsSet(const std::optional<BrokerSetup>& commandLine) {
    // Never remembered, so a command-line choice does not overwrite kq.ini; stored() is read even
    // when the command line gives a setup.
    return apply(commandLine.value_or(stored(settingsPath_)), false);
}

} // namespace zorvat
