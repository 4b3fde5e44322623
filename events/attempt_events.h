// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board_content.h"
#include "edition.h"
#include "serial_port.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorvat {

// One results-list entry made by an attempt's end: its text as listed and, when the text
// converted, the numbers that go to the companion (two of them, or four for a pair).
struct ResultEntry {
    QString text;
    std::optional<std::array<qint32, 4>> numbers;
    bool pair = false;
    bool operator==(const ResultEntry&) const = default;
};

// The board's setup as kq.ini keeps it at a clean close: the captions of the four rows, the
// board window's outer geometry, the display precision and the two clipboard choices (list
// indices, -1 for none).
struct BoardSetup {
    std::array<QString, 4> captions;
    QRect board;
    int precision = 0;
    int clipboardFormat = 0;
    int clipboardSplits = 0;
    bool operator==(const BoardSetup&) const = default;
};

// The device's settings as applied: the firmware version they were read with and the three
// settings bytes as stored, by a window of the given edition.
struct DeviceSetup {
    Edition edition = Edition::Difference;
    int verze = 454;
    std::array<std::uint8_t, 3> nast{};
    bool operator==(const DeviceSetup&) const = default;
};

// What happens at the timekeeper's table, reported by the main window as it happens. The
// companion link, the journal and anything else that follows the competition subscribe here;
// each takes what it needs.
class AttemptEvents {
public:
    virtual ~AttemptEvents() = default;
    // The device's settings were applied or asked for (mode byte as stored).
    virtual void deviceSettings(int verze, std::uint8_t modeByte) { (void)verze, (void)modeByte; }
    // The same, whole: after the greeting and after each settings change.
    virtual void deviceSetupApplied(const DeviceSetup& setup) { (void)setup; }
    // The firmware version or the display precision was set or asked for.
    virtual void versionAndPrecision(int verze, int precisionIndex) {
        (void)verze, (void)precisionIndex;
    }
    virtual void bytesReceived(const std::vector<StampedByte>& bytes) { (void)bytes; }
    // Bytes came faster than they could be decoded: this many of the oldest were dropped.
    virtual void bytesDropped(std::size_t count) { (void)count; }
    virtual void preparationStarted() {}
    virtual void started(const QDateTime& startKQ, qint64 monotonicMs) {
        (void)startKQ, (void)monotonicMs;
    }
    // row 1..4; value in the unit of the display precision; the caption typed for the row.
    virtual void split(int row, qint32 value, const QString& text, const QString& caption) {
        (void)row, (void)value, (void)text, (void)caption;
    }
    // An attempt's entries, handed to the results store just before; the list shows them once
    // the store has them safe.
    virtual void resultsAdded(const std::vector<ResultEntry>& entries) { (void)entries; }
    // index among the result entries, in list order.
    virtual void resultDeleted(int index) { (void)index; }
    virtual void reset() {}
    virtual void linkLost(const QString& reason) { (void)reason; }
    virtual void linkRestored() {}
    // The board's content changed: the new content, whole, once per change.
    virtual void boardChanged(const BoardContent& board) { (void)board; }
    // The board's setup as it stands after a change of any part of it (also at start-up).
    virtual void boardSetupChanged(const BoardSetup& setup) { (void)setup; }
};

// Passes every event to the subscribers, in the order they subscribed.
class AttemptEventFanOut final : public AttemptEvents {
public:
    void subscribe(AttemptEvents& s) { subscribers_.push_back(&s); }
    void unsubscribe(AttemptEvents& s) { std::erase(subscribers_, &s); }

    void deviceSettings(int verze, std::uint8_t modeByte) override {
        each([&](AttemptEvents& s) { s.deviceSettings(verze, modeByte); });
    }
    void deviceSetupApplied(const DeviceSetup& setup) override {
        each([&](AttemptEvents& s) { s.deviceSetupApplied(setup); });
    }
    void versionAndPrecision(int verze, int precisionIndex) override {
        each([&](AttemptEvents& s) { s.versionAndPrecision(verze, precisionIndex); });
    }
    void bytesReceived(const std::vector<StampedByte>& bytes) override {
        each([&](AttemptEvents& s) { s.bytesReceived(bytes); });
    }
    void bytesDropped(std::size_t count) override {
        each([&](AttemptEvents& s) { s.bytesDropped(count); });
    }
    void preparationStarted() override {
        each([&](AttemptEvents& s) { s.preparationStarted(); });
    }
    void started(const QDateTime& startKQ, qint64 monotonicMs) override {
        each([&](AttemptEvents& s) { s.started(startKQ, monotonicMs); });
    }
    void split(int row, qint32 value, const QString& text, const QString& caption) override {
        each([&](AttemptEvents& s) { s.split(row, value, text, caption); });
    }
    void resultsAdded(const std::vector<ResultEntry>& entries) override {
        each([&](AttemptEvents& s) { s.resultsAdded(entries); });
    }
    void resultDeleted(int index) override {
        each([&](AttemptEvents& s) { s.resultDeleted(index); });
    }
    void reset() override {
        each([&](AttemptEvents& s) { s.reset(); });
    }
    void linkLost(const QString& reason) override {
        each([&](AttemptEvents& s) { s.linkLost(reason); });
    }
    void linkRestored() override {
        each([&](AttemptEvents& s) { s.linkRestored(); });
    }
    void boardChanged(const BoardContent& board) override {
        each([&](AttemptEvents& s) { s.boardChanged(board); });
    }
    void boardSetupChanged(const BoardSetup& setup) override {
        each([&](AttemptEvents& s) { s.boardSetupChanged(setup); });
    }

private:
    template <typename F> void each(F f) {
        // A subscriber may (un)subscribe while an event runs; this event goes to those there now.
        const std::vector<AttemptEvents*> now = subscribers_;
        for (AttemptEvents* s : now)
            f(*s);
    }
    std::vector<AttemptEvents*> subscribers_;
};

} // namespace zorvat
