// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board_content.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace zorvat {

// A results-list entry as other screens get it.
struct FeedResult {
    QString text;
    bool pair = false;
    bool operator==(const FeedResult&) const = default;
};

// The feed's messages as compact UTF-8 JSON, each stamped with the program's wall clock
// (serverMs, ms since the epoch) when it was made. Texts are carried as typed: escaping for
// a page is the page's job.
QByteArray boardMessage(const BoardContent& board, qint64 serverMs);
QByteArray resultsMessage(const std::vector<FeedResult>& results, qint64 serverMs);
QByteArray snapshotMessage(const BoardContent& board, const std::vector<FeedResult>& results,
                           qint64 serverMs);

// The answer to what a client sent: a pong for a ping carrying its clientMs, nothing for
// anything else.
std::optional<QByteArray> answerTo(QByteArrayView clientMessage, qint64 serverMs);

} // namespace zorvat
