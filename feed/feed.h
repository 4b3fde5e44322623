// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempt_events.h"
#include "clock.h"
#include "feed_json.h"
#include "feed_sink.h"
#include "results_store.h"

#include <vector>

namespace zorvat {

// The board and the results list as other screens follow them: a subscriber of the attempt
// events that keeps the current board and list and hands each change's bytes to its sinks.
class Feed final : public AttemptEvents {
public:
    // serverMs comes from clock's wall clock.
    explicit Feed(const Clock& clock) : clock_(clock) {}
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    // The sink gets the snapshot at once, then every change; it must outlive its subscription
    // or be removed first.
    void addSink(FeedSink& sink);
    void removeSink(FeedSink& sink);

    // The list an unclean end left, as the results list shows it again.
    void restoreResults(const std::vector<RestoredEntry>& entries);

    const BoardContent& board() const { return board_; }
    const std::vector<FeedResult>& results() const { return results_; }
    QByteArray snapshot() const;

    void boardChanged(const BoardContent& board) override;
    void resultsAdded(const std::vector<ResultEntry>& entries) override;
    void resultDeleted(int index) override;

private:
    qint64 nowMs() const { return clock_.now().toMSecsSinceEpoch(); }
    void resultsChanged();

    const Clock& clock_;
    BoardContent board_;
    std::vector<FeedResult> results_;
    std::vector<FeedSink*> sinks_;
};

} // namespace zorvat
