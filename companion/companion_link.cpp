// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion_link.h"

namespace zorvat {

// The subscription is made in the initializer list and held as a member for the whole life of the
// link.
CompanionLink::CompanionLink(Companion& companion, TableRequests& table)
    : companion_(companion), table_(table), subscription_(companion.subscribe(*this)) {}

// wParam and lParam are ignored; only the message number chooses the action. Answers go back
// through the same sendIfPresent path as the attempt events.
void CompanionLink::messageReceived(int msg, std::int32_t, std::int32_t) {
    switch (msg) {
    case CompanionMessage::Settings: {
        const TableRequests::Settings s = table_.deviceSettings();
        deviceSettings(s.verze, s.modeByte);
        break;
    }
    case CompanionMessage::Version: {
        const TableRequests::Version v = table_.versionAndPrecision();
        versionAndPrecision(v.verze, v.precisionIndex);
        break;
    }
    case CompanionMessage::ActualText:
        table_.actualTextWritten();
        break;
    // Message numbers not listed above are ignored.
    default:
        break;
    }
}

void CompanionLink::deviceSettings(int verze, std::uint8_t modeByte) {
    companion_.sendIfPresent(CompanionMessage::Settings, verze, modeByte);
}

void CompanionLink::versionAndPrecision(int verze, int precisionIndex) {
    companion_.sendIfPresent(CompanionMessage::Version, verze, precisionIndex);
}

void CompanionLink::started(const QDateTime&, qint64) {
    // A start is StartOrSplit with row 0 and value 0; splits send their own row number and value.
    companion_.sendIfPresent(CompanionMessage::StartOrSplit, 0, 0);
}

void CompanionLink::split(int row, qint32 value, const QString&, const QString&) {
    companion_.sendIfPresent(CompanionMessage::StartOrSplit, row, value);
}

// A result whose text did not convert sends nothing.
void CompanionLink::resultsAdded(const std::vector<ResultEntry>& entries) {
    // Each entry with numbers sends n[0] and n[1] as Result. A pair entry then also sends n[2] and
    // n[3] as PairResult, so it takes two messages.
    for (const ResultEntry& e : entries) {
        if (!e.numbers)
            continue;
        const auto& n = *e.numbers;
        companion_.sendIfPresent(CompanionMessage::Result, n[0], n[1]);
        if (e.pair)
            companion_.sendIfPresent(CompanionMessage::PairResult, n[2], n[3]);
    }
}

} // namespace zorvat
