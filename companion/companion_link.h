// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempt_events.h"
#include "companion.h"
#include "message_numbers.h"

namespace zorvat {

// What the companion may ask of the timekeeper's table: two answers read from its state, and
// one request to act.
class TableRequests {
public:
    struct Settings {
        int verze = 0;
        std::uint8_t modeByte = 0;
    };
    struct Version {
        int verze = 0;
        int precisionIndex = 0;
    };
    virtual Settings deviceSettings() const = 0;
    virtual Version versionAndPrecision() const = 0;
    // actual.txt has been written: the team name and the moving text are to be read from it.
    virtual void actualTextWritten() = 0;

protected:
    ~TableRequests() = default;
};

// The companion results program as a subscriber of the attempt events.
class CompanionLink final : public AttemptEvents, private Companion::Listener {
public:
    // The companion's requests are answered from, or passed to, the table.
    CompanionLink(Companion& companion, TableRequests& table);
    CompanionLink(const CompanionLink&) = delete;
    CompanionLink& operator=(const CompanionLink&) = delete;

    void deviceSettings(int verze, std::uint8_t modeByte) override;
    void versionAndPrecision(int verze, int precisionIndex) override;
    void started(const QDateTime& startKQ, qint64 monotonicMs) override;
    void split(int row, qint32 value, const QString& text, const QString& caption) override;
    void resultsAdded(const std::vector<ResultEntry>& entries) override;

private:
    void messageReceived(int msg, std::int32_t wParam, std::int32_t lParam) override;

    Companion& companion_;
    TableRequests& table_;
    Listeners<Companion::Listener>::Subscription subscription_;
};

} // namespace zorvat
