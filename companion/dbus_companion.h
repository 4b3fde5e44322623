// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "answer_watch.h"
#include "companion.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>

namespace zorvat {

class BlockingWait;

// The companion's messages over the session bus: we own org.zorvat.TfrmCas, the companion
// org.zorvat.TfrmKQ; both export org.zorvat.WindowMessages.Message(int, int, int) at "/".
class DBusCompanion final : public Companion {
public:
    // Without a bus, or with our name taken by another instance, the link stays down:
    // windowExists() is false and send() does nothing.
    DBusCompanion(QDBusConnection bus, BlockingWait& wait);
    ~DBusCompanion() override;
    DBusCompanion(const DBusCompanion&) = delete;
    DBusCompanion& operator=(const DBusCompanion&) = delete;

    bool windowExists() override;
    // While the companion answers, waits up to about 2 s for its answer; otherwise posts the
    // message without waiting (AnswerWatch). Errors and time-outs are not reported.
    void send(int msg, std::int32_t wParam, std::int32_t lParam) override;
    // Whether sends wait for the companion's answer now.
    bool answering() const { return watch_.answering(); }

private:
    void post(const QDBusMessage& call);

    QDBusConnection bus_;
    BlockingWait& wait_;
    std::unique_ptr<QObject> receiver_;
    bool linked_ = false;
    AnswerWatch watch_;
};

} // namespace zorvat
