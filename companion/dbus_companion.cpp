// SPDX-License-Identifier: GPL-3.0-or-later
#include "dbus_companion.h"

#include "blocking_wait.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace zorvat {

namespace {

const QString kOurService = QStringLiteral("org.zorvat.TfrmCas");
const QString kCompanionService = QStringLiteral("org.zorvat.TfrmKQ");
const QString kPath = QStringLiteral("/");
const QString kInterface = QStringLiteral("org.zorvat.WindowMessages");
const QString kMethod = QStringLiteral("Message");
constexpr int kReplyTimeoutMs = 2000;
// A posted message keeps its place in the companion's queue however long that takes; we stop
// listening for its answer after this.
constexpr int kPostedReplyTimeoutMs = 30000;

bool answered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The object the companion calls; exported with its public slots.
class MessageReceiver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zorvat.WindowMessages")

public:
    explicit MessageReceiver(Companion& owner) : owner_(owner) {}

public slots:
    void Message(int msg, int wParam, int lParam) { owner_.received(msg, wParam, lParam); }

private:
    Companion& owner_;
};

} // namespace

DBusCompanion::DBusCompanion(QDBusConnection bus, BlockingWait& wait)
    : bus_(std::move(bus)), wait_(wait), receiver_(std::make_unique<MessageReceiver>(*this)) {
    if (!bus_.isConnected())
        return;
    // The object first, so that it is there as soon as the companion sees our name.
    if (!bus_.registerObject(kPath, receiver_.get(), QDBusConnection::ExportAllSlots))
        return;
    // Another instance owns the name: the companion's messages would go there, so stay out.
    if (!bus_.registerService(kOurService)) {
        bus_.unregisterObject(kPath);
        return;
    }
    linked_ = true;
}

DBusCompanion::~DBusCompanion() {
    if (!linked_)
        return;
    bus_.unregisterService(kOurService);
    bus_.unregisterObject(kPath);
}

bool DBusCompanion::windowExists() {
    return linked_ && bus_.interface()->isServiceRegistered(kCompanionService).value();
}

void DBusCompanion::send(int msg, std::int32_t wParam, std::int32_t lParam) {
    const AnswerWatch::Way way = watch_.next();
    if (!linked_ || way == AnswerWatch::Way::Drop)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kCompanionService, kPath, kInterface, kMethod);
    call << msg << int(wParam) << int(lParam);
    if (way == AnswerWatch::Way::Post) {
        post(call);
        return;
    }

    const BlockingWait::Scope waiting(wait_);
    // BlockWithGui runs a local event loop, so the companion's own calls to us are handled
    // meanwhile (plain Block would deadlock until the time-out). Qt holds back user input
    // there, but everything else runs re-entrantly: posted events, repaints, serial-port
    // reads, and the companion's messages, which may send again. Only our timers are held.
    watch_.waited(answered(bus_.call(call, QDBus::BlockWithGui, kReplyTimeoutMs)));
}

// The bus keeps the order of our messages, so a posted one still reaches the companion before
// any sent after it.
void DBusCompanion::post(const QDBusMessage& call) {
    watch_.posted();
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(call, kPostedReplyTimeoutMs), receiver_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver_.get(), [this, watcher] {
        watch_.postEnded(answered(watcher->reply()));
        watcher->deleteLater();
    });
}

} // namespace zorvat

#include "dbus_companion.moc"
