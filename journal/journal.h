// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal_types.h"
#include "listeners.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zorvat {

// The results journal: one SQLite file, journal.sqlite, in the data folder. Every call returns
// promptly and never throws; when the file cannot be written, what is pending stays in memory
// and is written once it can be. Calls come from one thread.
class Journal {
public:
    using MonotonicClock = std::function<qint64()>;

    // $ZORVAT_DATA when set, else the platform's data folder (~/.local/share/zorvat on Linux).
    static QString defaultFolder();

    // monotonicMs paces the retries after a failure: the steady clock unless a test drives it.
    // Nothing is opened before beginSession.
    explicit Journal(QString folder, MonotonicClock monotonicMs = {});
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    // Writes what is pending without reporting; does not end the session.
    ~Journal();

    // Begins this run's session. When the latest earlier session has no end (a crash, a kill,
    // a power cut) and no other instance is using the folder, its live results list is copied
    // into the new session, in order, and returned with each entry's splits so that the caller
    // can list it again.
    std::vector<RestoredResult> beginSession(const QDateTime& now, const QString& edition,
                                             const QString& version);
    // The clean close; calls after it are ignored.
    void endSession(const QDateTime& now);

    // Buffered; written by flush() or with the next result.
    void recordBytes(const std::vector<StampedByte>& bytes);
    // team: the name on the board as the attempt starts.
    void attemptStarted(const QDateTime& startKQ, qint64 startMonotonicMs,
                        const QString& team = {});
    // row 1..4, value as sent in 1495, text and caption as shown on the board.
    void split(int row, qint32 value, const QString& text, const QString& caption);
    // One call per attempt completion, with its entries in list order. Commits to disk before
    // returning: true when the entries are safe, false when they wait in memory.
    // facts: who ran (the team as corrected before the final times), the course, the decimals.
    bool resultsAdded(const std::vector<JournalEntry>& entries, const AttemptFacts& facts = {});
    // listIndex counts the live entries from 0, the first result (not the list's empty entry).
    void resultDeleted(int listIndex);
    void reset();
    void linkLost(const QDateTime& now);
    void linkRestored(const QDateTime& now);
    // Undecoded device bytes were dropped (a flood); an event "bytes dropped: count".
    void bytesDropped(std::size_t count, const QDateTime& now);
    // A setting of this run as it changed (the board's setup, the device's settings), kept so
    // that a run after a crash can take it up again; buffered like a split.
    void keepSetting(const QString& key, const QString& value);
    // The settings the latest earlier session kept when it did not end cleanly, the latest
    // value per key; empty after a clean end. Known once beginSession has returned.
    const std::map<QString, QString>& carriedSettings() const;
    // Writes buffered bytes, splits and events without waiting for the disk; meant for a
    // coarse timer of the caller's, about once a second.
    void flush();
    // This run's session number, once its row is written.
    std::optional<qint64> sessionNumber() const;
    // The data folder it was given.
    const QString& folder() const;

    // Hears the first problem, and the first after each recovery, in the system's words
    // (retries follow with the next calls, at most every few seconds), and each recovery.
    // Told on the thread that calls the journal.
    class Listener {
    public:
        virtual void problem(const QString& systemWords) = 0;
        virtual void recovered() {}
        // The run before did not end cleanly, but its session is not taken up; why, in Czech.
        virtual void restoreRefused(const QString& why) { (void)why; }

    protected:
        ~Listener() = default;
    };
    // Subscribe before the journal is handed to another thread.
    Listeners<Listener>::Subscription subscribe(Listener& l);

private:
    struct Parts;
    Listeners<Listener> listeners_;
    std::unique_ptr<Parts> d_;
};

} // namespace zorvat
