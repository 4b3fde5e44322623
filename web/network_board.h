// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "feed.h"
#include "web_server.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zorvat {

// How the timekeeper set the board on the network; kept in kq.ini's section of its own.
struct WebSetup {
    bool on = false;
    int port = 8080;
    bool localOnly = false;
    bool operator==(const WebSetup&) const = default;
};

// The built-in web server as the program runs it: fed by the feed, turned on and off as set,
// the setting remembered in kq.ini.
class NetworkBoard {
public:
    NetworkBoard(Feed& feed, QString settingsPath);
    ~NetworkBoard();
    NetworkBoard(const NetworkBoard&) = delete;
    NetworkBoard& operator=(const NetworkBoard&) = delete;

    // What kq.ini holds; an unusable value reads as its default.
    static WebSetup stored(const QString& settingsPath);

    const WebSetup& setup() const { return setup_; }
    // Starts, restarts or stops the server as set and, when remember says so, keeps the
    // setting in kq.ini. The reason for the timekeeper when the server could not start (it is
    // off then) or the setting could not be kept.
    std::optional<QString> apply(const WebSetup& setup, bool remember = true);
    // At start-up: the command line's setting when it gives one, else kq.ini's; kq.ini is
    // left as it is either way.
    std::optional<QString> startAsSet(const std::optional<WebSetup>& commandLine);

    bool running() const { return server_.running(); }
    int viewers() const { return server_.viewers(); }
    // Where the page at path ("/vysledky") is found: on every address of the machine other
    // screens reach (only the loopback when the server listens there alone).
    QStringList addresses(const QString& path) const;

private:
    Feed& feed_;
    QString settingsPath_;
    WebSetup setup_;
    WebServer server_;
};

} // namespace zorvat
