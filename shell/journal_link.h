// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempt_events.h"
#include "clock.h"
#include "journal.h"
#include "results_archive.h"
#include "results_store.h"
#include "timer.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace zorvat {

// The journal as a subscriber of the attempt events and the window's results store, on a
// thread of its own so that waiting for the disk never holds up the window. Calls reach the
// journal in the order they were made. An attempt's results are acknowledged once they are on
// disk; bytes, splits and events are written a second after the first of them, so an idle
// program writes nothing.
class JournalLink final : public AttemptEvents, public ResultsStore, public ResultsArchive {
public:
    // The journal's session has begun; from here on only this link's thread touches it.
    JournalLink(Journal& journal, const Clock& clock, TimerFactory& timers);
    // Writes what is queued, then stops the thread.
    ~JournalLink() override;
    JournalLink(const JournalLink&) = delete;
    JournalLink& operator=(const JournalLink&) = delete;

    void bytesReceived(const std::vector<StampedByte>& bytes) override;
    void bytesDropped(std::size_t count) override;
    void started(const QDateTime& startKQ, qint64 monotonicMs) override;
    void split(int row, qint32 value, const QString& text, const QString& caption) override;
    void resultDeleted(int index) override;
    void reset() override;
    void linkLost(const QString& reason) override;
    void linkRestored() override;
    // Kept in the journal as it changes, only the parts that changed.
    void boardSetupChanged(const BoardSetup& setup) override;
    // Kept, and the course taken from it.
    void deviceSetupApplied(const DeviceSetup& setup) override;
    // Who runs and how the times read, kept with each attempt and its results.
    void boardChanged(const BoardContent& board) override;

    void commit(std::vector<ResultEntry> entries, std::function<void()> committed) override;
    void exportCsv(const QString& file,
                   std::function<void(std::optional<QString> error)> done) override;

    void readSession(std::optional<qint64> session, std::function<void(SessionView)> done) override;
    void exportResults(qint64 session, ExportFormat format, const QString& file,
                       std::vector<int> order,
                       std::function<void(std::optional<QString> error)> done) override;

    // Runs f on the journal's thread after everything queued before it, and waits for it. The
    // program waits so only for the session's end, once the window is gone.
    template <typename F> auto call(F f) -> decltype(f(std::declval<Journal&>())) {
        using R = decltype(f(std::declval<Journal&>()));
        std::packaged_task<R(Journal&)> task(std::move(f));
        std::future<R> result = task.get_future();
        post([&task](Journal& j) { task(j); });
        return result.get();
    }

private:
    void post(std::function<void(Journal&)> job);
    // Runs f on the user-interface thread, from the journal's.
    void reply(std::function<void()> f);
    void flushSoon();
    void work();

    Journal& journal_;
    const Clock& clock_;
    std::unique_ptr<Timer> flush_;
    QObject ui_; // lives on the user-interface thread; queued calls land there
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(Journal&)>> jobs_;
    void keep(const std::map<QString, QString>& settings);
    std::map<QString, QString> kept_; // as last handed over, on the user-interface thread
    AttemptFacts facts_{{}, {}, 2};   // as the board and the time panel show them now
    bool stopping_ = false;
    std::thread thread_;
};

// The board's setup as the journal keeps it, under kq.ini's section and key names.
std::map<QString, QString> keptSettings(const BoardSetup& setup);
// The board's setup a run that did not end cleanly kept; nullopt when it kept none whole.
std::optional<BoardSetup> carriedBoardSetup(const std::map<QString, QString>& kept);

// The device's settings as the journal keeps them, and as a run that did not end cleanly left
// them; nullopt when it left none whole.
std::map<QString, QString> keptSettings(const DeviceSetup& setup);
std::optional<DeviceSetup> carriedDeviceSetup(const std::map<QString, QString>& kept);

// The restored entries as the results list takes them: each with the times its attempt showed
// on the board's rows.
std::vector<RestoredEntry> listedAgain(const std::vector<RestoredResult>& restored);

} // namespace zorvat
