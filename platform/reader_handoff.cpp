// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_handoff.h"

#include "system_clock.h"

#include <QDateTime>
#include <utility>

namespace zorvat {

ReaderHandoff::ReaderHandoff(SerialPort& port) : port_(port) {}

// generation_ is only touched on the user-interface thread, here and in the queued calls; the
// reader thread works with the copy it was given.
unsigned ReaderHandoff::opened() {
    return ++generation_;
}

void ReaderHandoff::closed() {
    // Calls already queued for this opening find a new generation and do nothing.
    ++generation_;
    // PosixSerialPort::close calls this after joining its reader, so nothing refills waiting_ for
    // the old opening.
    const std::lock_guard lock(mutex_);
    waiting_.clear();
    dropped_ = 0;
}

std::vector<StampedByte> ReaderHandoff::take() {
    const std::lock_guard lock(mutex_);
    std::vector<StampedByte> taken(waiting_.begin(), waiting_.end());
    waiting_.clear();
    return taken;
}

std::size_t ReaderHandoff::takeDropped() {
    const std::lock_guard lock(mutex_);
    return std::exchange(dropped_, 0);
}

void ReaderHandoff::arrived(const std::uint8_t* bytes, std::size_t count, unsigned generation) {
    // One pair of stamps per read: every byte of a batch carries the same monotonic and wall time.
    const qint64 monotonic = steadyNowMs();
    const qint64 wall = QDateTime::currentMSecsSinceEpoch();
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < count; ++i)
            waiting_.push_back({bytes[i], monotonic, wall});
        // A line faster than the window can decode must not grow without end.
        dropped_ += SerialPort::dropOldest(waiting_);
    }
    // Posts only when no notice is pending: three reads before the user-interface thread runs give
    // one bytesArrived, and take() returns all their bytes.
    if (!notifyPending_.exchange(true))
        post(generation, false, {});
}

void ReaderHandoff::lineLost(unsigned generation, const QString& reason) {
    post(generation, true, reason);
}

void ReaderHandoff::post(unsigned generation, bool lost, const QString& reason) {
    QMetaObject::invokeMethod(
        &notifier_,
        [this, generation, lost, reason] {
            // Cleared before the generation check, so a stale notice still lets the next arrival
            // post again.
            if (!lost)
                notifyPending_ = false;
            if (generation != generation_)
                return;
            if (lost) {
                port_.close();
                port_.notifyLost(reason);
            } else {
                port_.notifyArrived();
            }
        },
        Qt::QueuedConnection);
}

} // namespace zorvat
