// SPDX-License-Identifier: GPL-3.0-or-later
#include "broker_setup.h"

#include <QSysInfo>
#include <QUrl>

namespace zorvat {

namespace {

// Far below the protocol's 65535 bytes, far above any sensible prefix.
constexpr int kPrefixMax = 200;

// Strips every leading and trailing slash while inner ones stay: "//a/b/" becomes "a/b".
QString trimmedSlashes(QString text) {
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QString defaultTopicPrefix() {
    QString name = QSysInfo::machineHostName();
    // Wildcards and the level separator are dropped so the computer name stays one topic level; a
    // name made only of them, or no name at all, falls back to zorvat.
    name.remove(QLatin1Char('+')).remove(QLatin1Char('#')).remove(QLatin1Char('/'));
    return QStringLiteral("zorvat/") + (name.isEmpty() ? QStringLiteral("zorvat") : name);
}

bool usablePrefix(const QString& text) {
    // Comparing with the trimmed text rejects a leading or trailing slash, which would make an
    // empty level.
    return !text.isEmpty() && text.size() <= kPrefixMax && !text.contains(QLatin1Char('+')) &&
           !text.contains(QLatin1Char('#')) && !text.contains(QChar(0)) &&
           trimmedSlashes(text) == text;
}

QString topicPrefix(const BrokerSetup& setup) {
    // Whitespace goes before slashes: " /x/ " becomes "x".
    const QString set = trimmedSlashes(setup.prefix.trimmed());
    return usablePrefix(set) ? set : defaultTopicPrefix();
}

std::variant<BrokerSetup, QString> brokerFromUrl(const QString& url) {
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.hasQuery() || u.hasFragment() ||
        (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts")))
        return QStringLiteral("„%1“ není adresa brokeru (mqtt://počítač:port nebo mqtts://…).")
            .arg(url);
    if (u.host().isEmpty())
        return QStringLiteral("V adrese „%1“ chybí počítač s brokerem.").arg(url);
    BrokerSetup s;
    s.on = true;
    s.host = u.host();
    s.tls = scheme == QLatin1String("mqtts");
    s.port = u.port(s.tls ? kMqttTlsPort : kMqttPort);
    if (s.port < 1)
        return QStringLiteral("V adrese „%1“ je neplatný port.").arg(url);
    s.user = u.userName();
    s.password = u.password();
    const QString path = trimmedSlashes(u.path());
    // An empty path is allowed and leaves the prefix empty, so the default applies.
    if (!path.isEmpty() && !usablePrefix(path))
        return QStringLiteral("„%1“ nelze použít jako téma (bez + a #).").arg(path);
    s.prefix = path;
    return s;
}

} // namespace zorvat
