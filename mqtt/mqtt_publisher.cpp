// SPDX-License-Identifier: GPL-3.0-or-later
#include "mqtt_publisher.h"

#include <mosquitto.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <deque>
#include <mutex>

namespace zorvat {

namespace {

// Short pauses: a broker back after an outage has the current state again within two seconds.
constexpr int kFirstRetryMs = 200;
constexpr int kLongestRetryMs = 1000;
// Checked by tick(), so an attempt is given up between 10 and 10.5 seconds after it began.
constexpr int kConnectLimitMs = 10000;
constexpr int kKeepAliveS = 10;
constexpr int kTickMs = 500;
constexpr int kGoodbyeMs = 1000;

// The board or results message a snapshot holds, as the feed makes it.
QByteArray messageFrom(const QJsonObject& snapshot, const char* type) {
    const QString key = QLatin1String(type);
    return QJsonDocument(QJsonObject{{key, snapshot.value(key)},
                                     {QStringLiteral("serverMs"), snapshot.value("serverMs")},
                                     {QStringLiteral("type"), key}})
        .toJson(QJsonDocument::Compact);
}

// Turns a libmosquitto return code into the message for the timekeeper; codes not named here all
// get the generic one.
QString errorText(int rc, const BrokerSetup& s) {
    switch (rc) {
    case MOSQ_ERR_EAI:
        return QStringLiteral("Počítač %1 se nepodařilo najít.").arg(s.host);
    case MOSQ_ERR_TLS:
        return QStringLiteral("Šifrované spojení s brokerem se nepodařilo navázat.");
    case MOSQ_ERR_ERRNO:
    case MOSQ_ERR_NO_CONN:
        return QStringLiteral("Broker na %1:%2 není dostupný.").arg(s.host).arg(s.port);
    default:
        return QStringLiteral("Spojení s brokerem se přerušilo.");
    }
}

QString refusalText(int code) {
    // 4: bad user name or password, 5: not authorised.
    if (code == 4 || code == 5)
        return QStringLiteral("Broker odmítl jméno nebo heslo.");
    return QStringLiteral("Broker spojení odmítl (kód %1).").arg(code);
}

} // namespace

// Both the caller's thread and the link's thread use every field under mutex; board and results
// keep the latest bytes even while stopped, the Due flags mark what is not yet published, and
// wakePosted keeps to one queued drain.
struct MqttPublisher::Shared {
    std::mutex mutex;
    QByteArray board;
    QByteArray results;
    bool boardDue = false;
    bool resultsDue = false;
    std::deque<QByteArray> events;
    BrokerState state;
    Link* link = nullptr; // set while running
    bool wakePosted = false;
};

// The connection, on the publisher's thread: libmosquitto's socket watched by the thread's
// event loop, a fresh client for every attempt.
class MqttPublisher::Link : public QObject {
public:
    Link(std::shared_ptr<Shared> shared, BrokerSetup setup)
        : shared_(std::move(shared)), setup_(std::move(setup)), prefix_(topicPrefix(setup_)) {
        // Parented to the link so that moveToThread() carries the timers to the publisher's thread
        // with it.
        tick_.setParent(this);
        retry_.setParent(this);
        retry_.setSingleShot(true);
        QObject::connect(&tick_, &QTimer::timeout, this, [this] { tick(); });
        QObject::connect(&retry_, &QTimer::timeout, this, [this] { attempt(); });
    }
    ~Link() override { drop(); }

    void begin() {
        tick_.start(kTickMs);
        attempt();
    }

    // Says "offline" while the connection lasts (bounded), then leaves.
    void end() {
        // A clean disconnect does not make the broker send the last will, hence the explicit
        // retained offline, given at most kGoodbyeMs to be written out.
        if (connected_) {
            publish("/status", "offline", true);
            QElapsedTimer waited;
            waited.start();
            while (mosquitto_want_write(mosq_) && !waited.hasExpired(kGoodbyeMs))
                if (mosquitto_loop(mosq_, 100, 1) != MOSQ_ERR_SUCCESS)
                    break;
            mosquitto_disconnect(mosq_);
        }
        drop();
    }

    // Publishes what waits, when the connection has written out what it had.
    void drain() {
        // Copies are taken under the lock and published outside it, so handOver() never waits on
        // libmosquitto.
        std::deque<QByteArray> events;
        QByteArray board;
        QByteArray results;
        {
            std::lock_guard lock(shared_->mutex);
            // Cleared before anything else so that a handOver() from now on posts a fresh drain.
            shared_->wakePosted = false;
            // While earlier bytes are still being written everything stays queued; afterIo()
            // drains again once the output is empty, and meanwhile newer board and results replace
            // older ones.
            if (!connected_ || mosquitto_want_write(mosq_))
                return;
            events.swap(shared_->events);
            if (std::exchange(shared_->boardDue, false))
                board = shared_->board;
            if (std::exchange(shared_->resultsDue, false))
                results = shared_->results;
        }
        for (const QByteArray& e : events)
            publish("/events", e, false);
        if (!board.isEmpty())
            publish("/board", board, true);
        if (!results.isEmpty())
            publish("/results", results, true);
        watchWrites();
    }

private:
    void setState(BrokerPhase phase, const QString& problem = {}, int retryMs = 0) {
        std::lock_guard lock(shared_->mutex);
        shared_->state = {phase, problem, retryMs};
    }

    // Each attempt builds a fresh client; a null id with a clean session lets libmosquitto make up
    // an id.
    void attempt() {
        setState(BrokerPhase::Connecting);
        mosq_ = mosquitto_new(nullptr, true, this);
        if (!mosq_)
            return fail(QStringLiteral("Spojení s brokerem nelze připravit."));
        mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        const QByteArray will = (prefix_ + QStringLiteral("/status")).toUtf8();
        // Last will on prefix/status: the 7 bytes of offline, QoS 1, retained, sent by the broker
        // when the connection drops without a disconnect.
        mosquitto_will_set(mosq_, will.constData(), 7, "offline", 1, true);
        if (!setup_.user.isEmpty())
            mosquitto_username_pw_set(
                mosq_, setup_.user.toUtf8().constData(),
                setup_.password.isEmpty() ? nullptr : setup_.password.toUtf8().constData());
        if (setup_.tls) {
            const QByteArray ca = setup_.caFile.toLocal8Bit();
            const int rc = ca.isEmpty() ? mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                                        : mosquitto_tls_set(mosq_, ca.constData(), nullptr, nullptr,
                                                            nullptr, nullptr);
            if (rc == MOSQ_ERR_NOT_SUPPORTED)
                return fail(QStringLiteral("Tato verze programu šifrované spojení neumí."));
            if (rc != MOSQ_ERR_SUCCESS)
                return fail(QStringLiteral("Certifikáty „%1“ nelze použít.").arg(setup_.caFile));
        }
        // The callback comes back with this, the context given to mosquitto_new().
        mosquitto_connect_callback_set(mosq_, [](mosquitto*, void* self, int code) {
            static_cast<Link*>(self)->connected(code);
        });
        // Starts a non-blocking connect; its socket is then watched by this thread's event loop.
        const int rc = mosquitto_connect_async(mosq_, setup_.host.toUtf8().constData(), setup_.port,
                                               kKeepAliveS);
        if (rc != MOSQ_ERR_SUCCESS)
            return fail(errorText(rc, setup_));
        const int fd = mosquitto_socket(mosq_);
        if (fd < 0)
            return fail(errorText(MOSQ_ERR_NO_CONN, setup_));
        reads_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        writes_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        QObject::connect(reads_, &QSocketNotifier::activated, this,
                         [this] { afterIo(mosquitto_loop_read(mosq_, 1)); });
        QObject::connect(writes_, &QSocketNotifier::activated, this,
                         [this] { afterIo(mosquitto_loop_write(mosq_, 1)); });
        watchWrites();
        connecting_.start();
    }

    // Inside libmosquitto's read: only notes the outcome.
    void connected(int code) {
        // Failing here would destroy the client inside its own read; afterIo() does it once the
        // read has returned.
        if (code != 0) {
            refusal_ = code;
            return;
        }
        connected_ = true;
        retryMs_ = kFirstRetryMs;
        {
            std::lock_guard lock(shared_->mutex);
            // Changes made while away are in the retained state; late joiners get it again.
            shared_->events.clear();
            // Only what the feed has already given is due; an empty board is never published.
            shared_->boardDue = !shared_->board.isEmpty();
            shared_->resultsDue = !shared_->results.isEmpty();
            shared_->state = {BrokerPhase::Connected, {}, 0};
        }
        publish("/status", "online", true);
    }

    void afterIo(int rc) {
        // A refusal noted during the read outranks its return code, so the message names the
        // rejected login.
        if (refusal_)
            return fail(refusalText(std::exchange(refusal_, 0)));
        if (rc != MOSQ_ERR_SUCCESS)
            return fail(errorText(connected_ ? MOSQ_ERR_CONN_LOST : rc, setup_));
        // Drains only with an empty output buffer, so a slow broker has no more than the newest
        // board, results and kEventsWaiting events waiting.
        if (connected_ && !mosquitto_want_write(mosq_))
            drain();
        watchWrites();
    }

    void tick() {
        if (!mosq_)
            return;
        if (!connected_ && connecting_.hasExpired(kConnectLimitMs))
            return fail(
                QStringLiteral("Broker na %1:%2 neodpovídá.").arg(setup_.host).arg(setup_.port));
        // loop_misc handles keep-alive pings; its result is judged like a read's.
        afterIo(mosquitto_loop_misc(mosq_));
    }

    void watchWrites() {
        // Enabled only while libmosquitto has bytes pending; a writable socket would otherwise
        // signal without end.
        if (writes_)
            writes_->setEnabled(mosquitto_want_write(mosq_));
    }

    void publish(const char* topic, const QByteArray& payload, bool retained) {
        const QByteArray t = (prefix_ + QLatin1String(topic)).toUtf8();
        mosquitto_publish(mosq_, nullptr, t.constData(), static_cast<int>(payload.size()),
                          payload.constData(), 0, retained);
    }

    // The wait before retrying doubles up to kLongestRetryMs: 200, 400, 800, 1000, 1000 ms; the
    // state shows the wait now starting.
    void fail(const QString& why) {
        drop();
        setState(BrokerPhase::Retrying, why, retryMs_);
        retry_.start(retryMs_);
        retryMs_ = std::min(retryMs_ * 2, kLongestRetryMs);
    }

    void drop() {
        delete reads_;
        delete writes_;
        reads_ = writes_ = nullptr;
        if (mosq_)
            mosquitto_destroy(mosq_);
        mosq_ = nullptr;
        connected_ = false;
        refusal_ = 0;
    }

    std::shared_ptr<Shared> shared_;
    const BrokerSetup setup_;
    const QString prefix_;
    mosquitto* mosq_ = nullptr;
    QSocketNotifier* reads_ = nullptr;
    QSocketNotifier* writes_ = nullptr;
    QTimer tick_;
    QTimer retry_;
    QElapsedTimer connecting_;
    bool connected_ = false;
    int refusal_ = 0;
    int retryMs_ = kFirstRetryMs;
};

// libmosquitto is set up once per process, by whichever publisher comes first.
MqttPublisher::MqttPublisher() : shared_(std::make_shared<Shared>()) {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

MqttPublisher::~MqttPublisher() {
    stop();
}

void MqttPublisher::start(const BrokerSetup& setup) {
    stop();
    // A new thread per start; the Link is made here and moved, so its slots, timers and callbacks
    // run there.
    thread_ = std::make_unique<QThread>();
    link_ = new Link(shared_, setup);
    link_->moveToThread(thread_.get());
    {
        std::lock_guard lock(shared_->mutex);
        // Earlier events are cleared, so a new broker gets none of them; board and results stay
        // and are published on connect.
        shared_->link = link_;
        shared_->wakePosted = false;
        shared_->events.clear();
        shared_->state = {BrokerPhase::Connecting, {}, 0};
    }
    // link_ as the context queues begin() onto the new thread once its event loop runs.
    QObject::connect(thread_.get(), &QThread::started, link_, [l = link_] { l->begin(); });
    thread_->start();
}

void MqttPublisher::stop() {
    if (!thread_)
        return;
    {
        std::lock_guard lock(shared_->mutex);
        // Unregistered first so handOver() posts nothing more to a link about to go.
        shared_->link = nullptr;
    }
    // end() and the delete run on the link's thread, where its notifiers and client live; quitting
    // then lets wait() return, which may take up to kGoodbyeMs.
    QMetaObject::invokeMethod(
        link_,
        [l = link_] {
            l->end();
            delete l;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    thread_->wait();
    thread_.reset();
    link_ = nullptr;
    std::lock_guard lock(shared_->mutex);
    shared_->state = {};
}

BrokerState MqttPublisher::state() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->state;
}

void MqttPublisher::handOver(const QByteArray* board, const QByteArray* results,
                             const QByteArray* event) {
    std::lock_guard lock(shared_->mutex);
    // Board and results are kept even when stopped, for the next connection; events are dropped
    // while stopped.
    if (board) {
        shared_->board = *board;
        shared_->boardDue = true;
    }
    if (results) {
        shared_->results = *results;
        shared_->resultsDue = true;
    }
    if (!shared_->link)
        return;
    if (event) {
        // At kEventsWaiting, the oldest event is dropped for the newest.
        if (static_cast<int>(shared_->events.size()) >= kEventsWaiting)
            shared_->events.pop_front();
        shared_->events.push_back(*event);
    }
    // Posts a drain only when none is pending; e.g. ten hand-overs before the link runs lead to
    // one drain.
    if (!std::exchange(shared_->wakePosted, true))
        QMetaObject::invokeMethod(
            shared_->link, [l = shared_->link] { l->drain(); }, Qt::QueuedConnection);
}

void MqttPublisher::board(const QByteArray& message, const QByteArray&) {
    // Every board message is also an event; the last one is also kept as the retained board.
    handOver(&message, nullptr, &message);
}

void MqttPublisher::results(const QByteArray& message, const QByteArray&) {
    handOver(nullptr, &message, &message);
}

void MqttPublisher::snapshot(const QByteArray& snapshot) {
    // Malformed JSON gives an empty object; the snapshot replaces board and results without adding
    // an event.
    const QJsonObject s = QJsonDocument::fromJson(snapshot).object();
    const QByteArray board = messageFrom(s, "board");
    const QByteArray results = messageFrom(s, "results");
    handOver(&board, &results, nullptr);
}

} // namespace zorvat
