// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal.h"

#include "journal_file.h"
#include "journal_state.h"
#include "journal_writer.h"
#include "session_lookup.h"
#include "wall_time.h"

#include <QLockFile>
#include <QStandardPaths>
#include <chrono>
#include <map>

namespace zorvat {

namespace {

// A failing disk is tried again after this long, so that a slow failure cannot add up.
constexpr qint64 kRetryAfterMs = 3000;
// Another instance writing at the same moment makes a call wait at most this long; the data
// then stays in memory until the next try rather than hold up the timekeeper.
constexpr int kBusyTimeoutMs = 5;
// At close no time is running any more: another instance's commit may finish first.
constexpr int kClosingBusyTimeoutMs = 2000;

qint64 steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

struct Journal::Parts {
    Parts(Journal& owner, QString folder, MonotonicClock clock)
        : journal(owner), folder(std::move(folder)), monotonicMs(std::move(clock)),
          instanceLock(this->folder + QStringLiteral("/journal.lock")) {
        // Only a dead process's lock is taken over, however old a live one is.
        instanceLock.setStaleLockTime(0);
    }

    bool ensureOpen();
    using Step = std::function<std::optional<SqliteProblem>(SqliteConnection&)>;
    bool withDatabase(const Step& step);
    std::vector<RestoredResult> restoreUnfinished();
    bool commit(bool durable);
    void queue(PendingWrite write);
    void fail(const SqliteProblem& problem);
    void succeed();

    Journal& journal;
    const QString folder;
    const MonotonicClock monotonicMs;
    // Held while this instance runs, so that another one does not take our open session
    // for a crashed one.
    QLockFile instanceLock;
    std::unique_ptr<SqliteConnection> db;
    bool knownDamaged = false;

    std::optional<SessionStart> session;
    bool ended = false;
    bool closing = false;
    std::vector<PendingWrite> pending;
    std::vector<StampedByte> pendingBytes;
    WrittenState written;
    std::map<QString, QString> carriedSettings;

    bool failing = false;
    qint64 retryAtMs = 0;
};

bool Journal::Parts::ensureOpen() {
    if (db)
        return true;
    OpenedJournal opened = openJournalForWriting(folder, knownDamaged,
                                                 closing ? kClosingBusyTimeoutMs : kBusyTimeoutMs);
    if (opened.problem)
        fail(*opened.problem);
    if (!opened.db)
        return false;
    db = std::move(opened.db);
    knownDamaged = false;
    if (!instanceLock.isLocked())
        instanceLock.tryLock(0);
    if (!written.session)
        return true;

    // A file that lost our session row (replaced or removed meanwhile) gets it again, with the
    // live list, at the next commit; attempts of the old file mean nothing there.
    const std::optional<bool> holds = holdsSession(*db, *written.session, session->started);
    if (!holds) {
        fail(db->problem());
        return false;
    }
    if (!*holds) {
        written.session.reset();
        written.attempt.reset();
        for (ListedResult& result : written.liveList)
            result.attempt.reset();
    }
    return true;
}

// A damaged file is moved aside and the step runs once more on a fresh one.
bool Journal::Parts::withDatabase(const Step& step) {
    for (int tries = 0; tries < 2; ++tries) {
        if (!ensureOpen())
            return false;
        const std::optional<SqliteProblem> problem = step(*db);
        if (!problem) {
            succeed();
            return true;
        }
        fail(*problem);
        if (!problem->corrupt)
            return false;
    }
    return false;
}

namespace {

// An unfinished session's live list as the new session takes it over, and as it is listed again.
struct Restore {
    std::vector<ListedResult> list;
    std::vector<RestoredResult> listed;
    std::map<QString, QString> settings;
    bool foreign = false; // the session belongs to another data folder: nothing is taken over
};

// The entries come back with the splits of their attempts, read now so that nobody has to wait
// for the disk for them later. salvage: a damaged file gives what it still can.
std::optional<Restore> readUnfinished(SqliteConnection& db, bool salvage,
                                      const std::optional<QString>& folderToken) {
    // A journal or a log laid here from another data folder replaces our session silently
    // (SQLite cannot tell); the session's identity can.
    if (folderToken) {
        const std::optional<bool> foreign = unfinishedFromAnotherFolder(db, *folderToken);
        if (!foreign && !salvage)
            return std::nullopt;
        if (foreign.value_or(false)) {
            Restore refused;
            refused.foreign = true;
            return refused;
        }
    }
    std::optional<std::vector<ListedResult>> found = unfinishedList(db, salvage);
    if (!found)
        return std::nullopt;
    Restore restore;
    std::map<qint64, AttemptSplits> splitsByAttempt;
    for (const ListedResult& result : *found) {
        RestoredResult entry{result.entry.text, {}};
        if (result.attempt) {
            auto known = splitsByAttempt.find(*result.attempt);
            if (known == splitsByAttempt.end()) {
                std::optional<AttemptSplits> splits = splitsOf(db, *result.attempt);
                if (!splits && !salvage)
                    return std::nullopt;
                known = splitsByAttempt.emplace(*result.attempt, splits.value_or(AttemptSplits{}))
                            .first;
            }
            entry.splits = known->second;
        }
        restore.listed.push_back(std::move(entry));
    }
    restore.list = std::move(*found);
    // Settings are a convenience: a file that cannot give them still restores its results.
    restore.settings = unfinishedSettings(db).value_or(std::map<QString, QString>{});
    return restore;
}

} // namespace

std::vector<RestoredResult> Journal::Parts::restoreUnfinished() {
    // In a folder we cannot write to, a dead instance's lock cannot be taken over either.
    const auto anotherInstance = [this] {
        return !instanceLock.isLocked() && instanceLock.error() == QLockFile::LockFailedError &&
               !unwritableFolder(folder);
    };
    std::optional<Restore> restore;
    withDatabase([&](SqliteConnection& db) -> std::optional<SqliteProblem> {
        // Salvaged before the damaged file went aside: the fresh one holds nothing more.
        if (restore || anotherInstance())
            return std::nullopt;
        // The check reads the whole file, seconds for a big journal: it runs only after a run
        // that did not end cleanly (or a file that cannot say), when a file cut short with its
        // log beside it is to be expected.
        const std::optional<SqliteProblem> damage =
            latestUnfinished(db).value_or(true) ? damageIn(db) : std::nullopt;
        restore = readUnfinished(db, damage.has_value(), session->folderToken);
        if (damage) {
            // Their attempts stay behind in the damaged file.
            if (restore)
                for (ListedResult& result : restore->list)
                    result.attempt.reset();
            return damage;
        }
        if (!restore)
            return db.problem();
        return std::nullopt;
    });
    // A folder we cannot write to still shows what the last run listed. Only then: a file
    // another instance is writing to (busy) must not have that instance's list taken over.
    if (!restore && !db && unwritableFolder(folder) && !anotherInstance()) {
        SqliteProblem ignored;
        if (const auto reading = openJournalForReading(folder, ignored))
            restore = readUnfinished(*reading, false, session->folderToken);
    }
    if (!restore)
        return {};
    if (restore->foreign) {
        journal.listeners_.notify([](Listener& l) {
            l.restoreRefused(QStringLiteral("neukončená relace v deníku patří jiné složce dat"));
        });
        return {};
    }
    written.liveList = std::move(restore->list);
    // Kept again in the new session, so that a second crash still has them.
    carriedSettings = std::move(restore->settings);
    for (const auto& [key, value] : carriedSettings)
        queue(SettingKept{key, value});
    return std::move(restore->listed);
}

bool Journal::Parts::commit(bool durable) {
    if (!session)
        return false;
    if (written.session && pending.empty() && pendingBytes.empty())
        return true;
    if (failing && monotonicMs() < retryAtMs)
        return false;
    const bool ok = withDatabase([&](SqliteConnection& db) {
        return writePending(db, *session, pending, pendingBytes, durable, written);
    });
    if (!ok)
        return false;
    pending.clear();
    pendingBytes.clear();
    return true;
}

void Journal::Parts::queue(PendingWrite write) {
    if (session && !ended)
        pending.push_back(std::move(write));
}

void Journal::Parts::fail(const SqliteProblem& problem) {
    // The next open starts from scratch: a connection that failed may hold a broken state.
    db.reset();
    knownDamaged = knownDamaged || problem.corrupt;
    retryAtMs = monotonicMs() + kRetryAfterMs;
    if (std::exchange(failing, true))
        return;
    // SQLite's words for a folder it cannot make its files in mislead ("unable to open database
    // file: No such file or directory"): the folder is named instead.
    const std::optional<SqliteProblem> folderCause =
        problem.corrupt ? std::nullopt : unwritableFolder(folder);
    const QString& words = folderCause ? folderCause->words : problem.words;
    journal.listeners_.notify([&](Listener& l) { l.problem(words); });
}

void Journal::Parts::succeed() {
    if (std::exchange(failing, false))
        journal.listeners_.notify([](Listener& l) { l.recovered(); });
}

QString Journal::defaultFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ZORVAT_DATA");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zorvat");
}

Journal::Journal(QString folder, MonotonicClock monotonicMs)
    : d_(std::make_unique<Parts>(*this, std::move(folder),
                                 monotonicMs ? std::move(monotonicMs) : steadyMs)) {}

Journal::~Journal() {
    d_->closing = true;
    if (d_->db)
        d_->db->setBusyTimeout(kClosingBusyTimeoutMs);
    d_->retryAtMs = 0;
    d_->commit(true);
}

std::vector<RestoredResult> Journal::beginSession(const QDateTime& now, const QString& edition,
                                                  const QString& version) {
    if (d_->session)
        return {};
    d_->session = SessionStart{storedWallTime(now), edition, version, folderIdentity(d_->folder)};
    std::vector<RestoredResult> restored = d_->restoreUnfinished();
    d_->commit(true);
    return restored;
}

void Journal::endSession(const QDateTime& now) {
    d_->queue(SessionEnd{storedWallTime(now)});
    d_->commit(true);
    d_->ended = d_->session.has_value();
}

void Journal::recordBytes(const std::vector<StampedByte>& bytes) {
    if (d_->session && !d_->ended)
        d_->pendingBytes.insert(d_->pendingBytes.end(), bytes.begin(), bytes.end());
}

void Journal::attemptStarted(const QDateTime& startKQ, qint64 startMonotonicMs,
                             const QString& team) {
    d_->queue(AttemptStart{storedWallTime(startKQ), startMonotonicMs, team});
}

void Journal::split(int row, qint32 value, const QString& text, const QString& caption) {
    d_->queue(SplitTaken{row, value, text, caption});
}

bool Journal::resultsAdded(const std::vector<JournalEntry>& entries, const AttemptFacts& facts) {
    if (!d_->session || d_->ended)
        return false;
    d_->queue(ResultsListed{entries, facts});
    return d_->commit(true);
}

void Journal::resultDeleted(int listIndex) {
    d_->queue(ResultRemoved{listIndex});
    d_->commit(true);
}

void Journal::reset() {
    d_->queue(AttemptEvent{"reset", std::nullopt});
}

void Journal::linkLost(const QDateTime& now) {
    d_->queue(AttemptEvent{"link lost", storedWallTime(now)});
}

void Journal::linkRestored(const QDateTime& now) {
    d_->queue(AttemptEvent{"link restored", storedWallTime(now)});
}

void Journal::bytesDropped(std::size_t count, const QDateTime& now) {
    d_->queue(AttemptEvent{QStringLiteral("bytes dropped: %1").arg(count), storedWallTime(now)});
}

void Journal::keepSetting(const QString& key, const QString& value) {
    d_->queue(SettingKept{key, value});
}

const std::map<QString, QString>& Journal::carriedSettings() const {
    return d_->carriedSettings;
}

void Journal::flush() {
    d_->commit(false);
}

std::optional<qint64> Journal::sessionNumber() const {
    return d_->written.session;
}

Listeners<Journal::Listener>::Subscription Journal::subscribe(Listener& l) {
    return listeners_.subscribe(l);
}

const QString& Journal::folder() const {
    return d_->folder;
}

} // namespace zorvat
