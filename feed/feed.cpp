// SPDX-License-Identifier: GPL-3.0-or-later
#include "feed.h"

#include <algorithm>

namespace zorvat {

void Feed::addSink(FeedSink& sink) {
    // The new sink starts from the current board and list, then follows changes.
    sinks_.push_back(&sink);
    sink.snapshot(snapshot());
}

void Feed::removeSink(FeedSink& sink) {
    // Removes the sink wherever it appears in the list.
    std::erase(sinks_, &sink);
}

QByteArray Feed::snapshot() const {
    return snapshotMessage(board_, results_, nowMs());
}

void Feed::restoreResults(const std::vector<RestoredEntry>& entries) {
    // Restored entries carry no pair flag, so each is listed as not a pair.
    for (const RestoredEntry& e : entries)
        results_.push_back({e.text, false});
    // Every sink gets a whole snapshot rather than a list change.
    const QByteArray now = snapshot();
    for (FeedSink* s : sinks_)
        s->snapshot(now);
}

void Feed::boardChanged(const BoardContent& board) {
    board_ = board;
    // One reading of the clock, so the change and the snapshot carry the same serverMs.
    const qint64 ms = nowMs();
    const QByteArray message = boardMessage(board_, ms);
    const QByteArray now = snapshotMessage(board_, results_, ms);
    for (FeedSink* s : sinks_)
        s->board(message, now);
}

void Feed::resultsAdded(const std::vector<ResultEntry>& entries) {
    for (const ResultEntry& e : entries)
        results_.push_back({e.text, e.pair});
    resultsChanged();
}

// The list's own index: one the list does not have changes nothing.
void Feed::resultDeleted(int index) {
    // An index outside the list changes nothing and sends nothing.
    if (index < 0 || index >= static_cast<int>(results_.size()))
        return;
    results_.erase(results_.begin() + index);
    resultsChanged();
}

void Feed::resultsChanged() {
    const qint64 ms = nowMs();
    // The list is always sent whole, both as the change and inside the snapshot.
    const QByteArray message = resultsMessage(results_, ms);
    const QByteArray now = snapshotMessage(board_, results_, ms);
    for (FeedSink* s : sinks_)
        s->results(message, now);
}

} // namespace zorvat
