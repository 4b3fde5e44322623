// SPDX-License-Identifier: GPL-3.0-or-later
#include "network_board.h"

#include "lan_addresses.h"
#include "settings_file.h"

#include <QDir>

namespace zorvat {

namespace {

// The kq.ini section that holds every web setting.
constexpr const char* kSection = "Web";

} // namespace

// The server is registered as a feed sink for the board's whole life, and the destructor removes
// it.
NetworkBoard::NetworkBoard(Feed& feed, QString settingsPath)
    : feed_(feed), settingsPath_(std::move(settingsPath)) {
    feed_.addSink(server_);
}

NetworkBoard::~NetworkBoard() {
    feed_.removeSink(server_);
}

WebSetup NetworkBoard::stored(const QString& settingsPath) {
    const SettingsFile ini(settingsPath);
    WebSetup s;
    // On only when the value is exactly 1.
    s.on = ini.readInt(kSection, "Zapnuto", 0) == 1;
    const int port = ini.readInt(kSection, "Port", s.port);
    // A port outside 1 to 65535, such as 0, keeps the default 8080.
    if (port >= 1 && port <= 65535)
        s.port = port;
    s.localOnly = ini.readInt(kSection, "JenMistni", 0) == 1;
    return s;
}

std::optional<QString> NetworkBoard::apply(const WebSetup& setup, bool remember) {
    // The same setting again leaves a running server and its viewers alone.
    const bool changed = !(setup == setup_) || server_.running() != setup.on;
    setup_ = setup;
    std::optional<QString> problem;
    if (changed && !setup.on)
        server_.stop();
    else if (changed && (problem = server_.start({setup.port, setup.localOnly})))
        setup_.on = false;
    if (remember) {
        SettingsFile ini(settingsPath_);
        // Writes what is actually in force, after any failed start. The && chain stops at the
        // first write that fails.
        const bool kept = ini.loadProblem().isEmpty() &&
                          ini.writeInt(kSection, "Zapnuto", setup_.on ? 1 : 0) &&
                          ini.writeInt(kSection, "Port", setup_.port) &&
                          ini.writeInt(kSection, "JenMistni", setup_.localOnly ? 1 : 0);
        // A start problem takes precedence over a write problem, so only one reason is returned.
        if (!kept && !problem)
            problem = QStringLiteral("Nastavení tabule v síti se nepodařilo uložit do %1.")
                          .arg(QDir::toNativeSeparators(settingsPath_));
    }
    return problem;
}

QStringList NetworkBoard::addresses(const QString& path) const {
    const QStringList hosts =
        setup_.localOnly ? QStringList{QStringLiteral("127.0.0.1")} : lanAddresses();
    QStringList found;
    for (const QString& h : hosts)
        found << QStringLiteral("http://%1:%2%3").arg(h).arg(setup_.port).arg(path);
    return found;
}

} // namespace zorvat
