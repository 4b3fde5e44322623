// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_broker.h"

#include "loopback_client.h"

#include <mosquitto.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <condition_variable>
#include <csignal>
#include <mutex>

namespace zorvat {

namespace {

// The exit status is ignored and the output is merged and dropped. A failed openssl step shows up
// only later, as a missing file. The wait is at most 30 s.
void openssl(const QString& folder, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(30000);
}

// A CA of the test's own and a certificate for 127.0.0.1 it signed.
void makeCertificates(const QString& folder) {
    // Each run makes a fresh P-256 key. -nodes leaves the key unencrypted, so it can be read
    // without a passphrase.
    const QStringList key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    openssl(folder, QStringList{"req", "-x509"} + key +
                        QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                    "/CN=zkouska-ca"});
    openssl(folder, QStringList{"req"} + key +
                        QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj",
                                    "/CN=127.0.0.1"});
    QFile ext(QDir(folder).filePath(QStringLiteral("san.ext")));
    if (ext.open(QIODevice::WriteOnly))
        ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    openssl(folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                     "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "san.ext"});
    // Others may read the server key, so mosquitto can open it when it runs as its own user.
    QFile::setPermissions(QDir(folder).filePath(QStringLiteral("server.key")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
}

} // namespace

// Both ports come from freePort, and so does the TLS port when Tls::On is given. All listeners
// bind only to 127.0.0.1. An empty user map makes the broker anonymous; otherwise each pair is
// added to a password file. The config goes to mosquitto.conf in dir_, where start() reads it.
LocalBroker::LocalBroker(std::map<QString, QString> users, Tls tls)
    : port_(freePort()), wsPort_(freePort()) {
    // Started as root, mosquitto reads its files as its own user.
    QFile::setPermissions(dir_.path(),
                          QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    QByteArray conf = "persistence false\nlog_dest stderr\nlog_type error\n";
    conf += "listener " + QByteArray::number(port_) + " 127.0.0.1\n";
    conf += "listener " + QByteArray::number(wsPort_) + " 127.0.0.1\nprotocol websockets\n";
    if (tls == Tls::On) {
        makeCertificates(dir_.path());
        tlsPort_ = freePort();
        const QByteArray d = dir_.path().toUtf8() + '/';
        conf += "listener " + QByteArray::number(tlsPort_) + " 127.0.0.1\ncafile " + d +
                "ca.pem\ncertfile " + d + "server.pem\nkeyfile " + d + "server.key\n";
    }
    if (users.empty()) {
        conf += "allow_anonymous true\n";
    } else {
        const QString file = dir_.filePath(QStringLiteral("passwords"));
        // The password file is created empty first, because mosquitto_passwd -b adds to an
        // existing file instead of creating one.
        QFile(file).open(QIODevice::WriteOnly);
        for (const auto& [user, password] : users)
            QProcess::execute(QStringLiteral("mosquitto_passwd"), {"-b", file, user, password});
        conf += "allow_anonymous false\npassword_file " + file.toUtf8() + "\n";
    }
    QFile f(dir_.filePath(QStringLiteral("mosquitto.conf")));
    if (f.open(QIODevice::WriteOnly))
        f.write(conf);
    // Broker errors go to the test's own standard error. The config limits the log to errors.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

LocalBroker::~LocalBroker() {
    kill();
}

// Any earlier broker process is killed first. The broker counts as ready once the plain and
// WebSocket listeners both accept a connection, polled every 20 ms for at most 5 s. The TLS
// listener is not probed.
bool LocalBroker::start() {
    kill();
    process_.start(QStringLiteral("mosquitto"), {"-c", dir_.filePath("mosquitto.conf")});
    if (!process_.waitForStarted(5000))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(5000)) {
        if (Connection("127.0.0.1", wsPort_).connected() &&
            Connection("127.0.0.1", port_).connected())
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Does nothing when no broker is running. Otherwise it waits up to 5 s for the process to end.
void LocalBroker::kill() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
}

// SIGSTOP freezes the broker while its sockets stay open, and resume() continues it with SIGCONT.
void LocalBroker::pause() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void LocalBroker::resume() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

// Shared by mosquitto's network thread, which runs the callbacks, and the test's thread. mutex
// guards messages and subscribed, and changed is notified after every change to them.
struct TopicWatcher::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Message> messages;
    bool subscribed = false;
    std::string filter;
    mosquitto* mosq = nullptr;
};

// s_ is a unique_ptr, so the State address given to mosquitto as user data stays fixed for the
// watcher's life. After each successful connect the watcher subscribes to the filter at QoS 0. The
// subscription ack sets subscribed, and every message is stored with its topic, payload and retain
// flag.
TopicWatcher::TopicWatcher(int port, const std::string& filter) : s_(std::make_unique<State>()) {
    mosquitto_lib_init();
    s_->filter = filter;
    s_->mosq = mosquitto_new(nullptr, true, s_.get());
    mosquitto_connect_callback_set(s_->mosq, [](mosquitto* m, void* user, int rc) {
        if (rc == 0)
            mosquitto_subscribe(m, nullptr, static_cast<State*>(user)->filter.c_str(), 0);
    });
    mosquitto_subscribe_callback_set(s_->mosq, [](mosquitto*, void* user, int, int, const int*) {
        auto* s = static_cast<State*>(user);
        std::lock_guard lock(s->mutex);
        s->subscribed = true;
        s->changed.notify_all();
    });
    mosquitto_message_callback_set(s_->mosq, [](mosquitto*, void* user,
                                                const mosquitto_message* m) {
        auto* s = static_cast<State*>(user);
        std::lock_guard lock(s->mutex);
        s->messages.push_back(
            {m->topic, QByteArray(static_cast<const char*>(m->payload), m->payloadlen), m->retain});
        s->changed.notify_all();
    });
    mosquitto_connect(s_->mosq, "127.0.0.1", port, 30);
    mosquitto_loop_start(s_->mosq);
}

TopicWatcher::~TopicWatcher() {
    // Disconnecting first lets the network thread finish. loop_stop with force set then joins that
    // thread before the client is destroyed.
    mosquitto_disconnect(s_->mosq);
    mosquitto_loop_stop(s_->mosq, true);
    mosquitto_destroy(s_->mosq);
}

// Returns false if no subscription ack arrives within waitMs.
bool TopicWatcher::ready(int waitMs) {
    std::unique_lock lock(s_->mutex);
    return s_->changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                                [this] { return s_->subscribed; });
}

std::vector<TopicWatcher::Message> TopicWatcher::messages() const {
    std::lock_guard lock(s_->mutex);
    return s_->messages;
}

// Only the newest message on the topic counts. If accept rejects it, the wait goes on even when an
// older message would pass. For example, with "a" and then "b" on the topic and only "a" accepted,
// the call waits and returns nullopt on timeout.
std::optional<QByteArray>
TopicWatcher::latest(const std::string& topic, int waitMs,
                     const std::function<bool(const QByteArray&)>& accept) const {
    std::unique_lock lock(s_->mutex);
    std::optional<QByteArray> found;
    s_->changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        for (auto m = s_->messages.rbegin(); m != s_->messages.rend(); ++m)
            if (m->topic == topic) {
                if (accept && !accept(m->payload))
                    return false;
                found = m->payload;
                return true;
            }
        return false;
    });
    return found;
}

} // namespace zorvat
