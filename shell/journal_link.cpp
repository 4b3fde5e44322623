// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_link.h"

#include "course.h"
#include "journal_reader.h"
#include "results_export.h"
#include "save_file.h"

namespace zorvat {

// The timer's callback turns the timer off and queues a single flush. Any number of events within
// a second thus lead to one journal flush instead of one per event.
JournalLink::JournalLink(Journal& journal, const Clock& clock, TimerFactory& timers)
    : journal_(journal), clock_(clock),
      flush_(timers.create(1000,
                           [this] {
                               flush_->setEnabled(false);
                               post([](Journal& j) { j.flush(); });
                           })),
      thread_([this] { work(); }) {}

// stopping_ is set under the lock so that the worker sees it once woken. The worker returns only
// when the queue is empty, so every job queued before this still runs, and join waits for it.
JournalLink::~JournalLink() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// Callable from any thread. Jobs run one at a time on the worker, in the order they were posted,
// so journal calls never overlap. The notify comes after the lock is released, so the woken worker
// does not block on it at once.
void JournalLink::post(std::function<void(Journal&)> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// Each job runs with the mutex released, so post never waits on disk work. An empty queue after a
// wake means stopping_ was set.
void JournalLink::work() {
    for (;;) {
        std::function<void(Journal&)> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(journal_);
    }
}

// Queues f to run on the thread that owns ui_, so results of worker jobs reach their callbacks
// there and not on the worker.
void JournalLink::reply(std::function<void()> f) {
    QMetaObject::invokeMethod(&ui_, std::move(f), Qt::QueuedConnection);
}

void JournalLink::flushSoon() {
    // Enabling a running timer keeps its rhythm: the first event of a second sets the moment.
    flush_->setEnabled(true);
}

void JournalLink::bytesReceived(const std::vector<StampedByte>& bytes) {
    post([bytes](Journal& j) { j.recordBytes(bytes); });
    flushSoon();
}

void JournalLink::bytesDropped(std::size_t count) {
    // The time is taken on the calling thread when the drop is reported, not when the worker
    // reaches the job.
    post([count, now = clock_.now()](Journal& j) { j.bytesDropped(count, now); });
    flushSoon();
}

void JournalLink::started(const QDateTime& startKQ, qint64 monotonicMs) {
    // The team is read from facts_ at posting, so a later board change does not alter an attempt
    // already started.
    post([startKQ, monotonicMs, team = facts_.team](Journal& j) {
        j.attemptStarted(startKQ, monotonicMs, team);
    });
    flushSoon();
}

void JournalLink::split(int row, qint32 value, const QString& text, const QString& caption) {
    post([=](Journal& j) { j.split(row, value, text, caption); });
    flushSoon();
}

void JournalLink::resultDeleted(int index) {
    post([index](Journal& j) { j.resultDeleted(index); });
}

void JournalLink::reset() {
    post([](Journal& j) { j.reset(); });
    flushSoon();
}

void JournalLink::linkLost(const QString&) {
    post([now = clock_.now()](Journal& j) { j.linkLost(now); });
    flushSoon();
}

void JournalLink::linkRestored() {
    post([now = clock_.now()](Journal& j) { j.linkRestored(now); });
    flushSoon();
}

void JournalLink::boardSetupChanged(const BoardSetup& setup) {
    // A precision of 1 gives three decimals; any other value gives two. facts_ carries this to
    // results committed later.
    facts_.decimals = setup.precision == 1 ? 3 : 2;
    keep(keptSettings(setup));
}

void JournalLink::deviceSetupApplied(const DeviceSetup& setup) {
    // The course as the time panel names it; a code without a name leaves the last one.
    if (const std::optional<QString> course = courseCaption(setup.nast[0] & 0x0F))
        facts_.course = *course;
    keep(keptSettings(setup));
}

// The companion's name from actual.txt reaches the board as a typed one does.
void JournalLink::boardChanged(const BoardContent& board) {
    facts_.team = board.team;
}

// Only keys that are new, or whose value differs from kept_, go to the journal. If LED/Left is
// kept as 10 and a call holds LED/Left 10 and LED/Top 5, only LED/Top is posted. kept_ is updated
// here, on the calling thread, so the next call compares against these values.
void JournalLink::keep(const std::map<QString, QString>& settings) {
    std::vector<std::pair<QString, QString>> changed;
    for (const auto& [key, value] : settings)
        if (auto [at, added] = kept_.try_emplace(key, value); added || at->second != value) {
            at->second = value;
            changed.emplace_back(key, value);
        }
    if (changed.empty())
        return;
    post([changed = std::move(changed)](Journal& j) {
        for (const auto& [key, value] : changed)
            j.keepSetting(key, value);
    });
    flushSoon();
}

// Each entry's first two numbers become its result numbers. When pair is set, numbers three and
// four go into m1492 as a pair. An entry without numbers gets none.
void JournalLink::commit(std::vector<ResultEntry> entries, std::function<void()> committed) {
    std::vector<JournalEntry> rows;
    rows.reserve(entries.size());
    for (ResultEntry& e : entries) {
        JournalEntry row{std::move(e.text), std::nullopt};
        if (e.numbers) {
            const auto& n = *e.numbers;
            row.numbers = ResultNumbers{n[0], n[1], std::nullopt};
            if (e.pair)
                row.numbers->m1492 = std::pair{n[2], n[3]};
        }
        rows.push_back(std::move(row));
    }
    // Acknowledged once committed, or kept in memory when the disk fails: the timekeeper must
    // still see them.
    post([this, rows = std::move(rows), facts = facts_,
          committed = std::move(committed)](Journal& j) mutable {
        j.resultsAdded(rows, facts);
        reply(std::move(committed));
    });
}

void JournalLink::exportCsv(const QString& file,
                            std::function<void(std::optional<QString> error)> done) {
    // The flush and export run on the worker. done gets the outcome back through reply: nothing,
    // the export's reason, or the Czech text when the journal has no session.
    post([this, file, done = std::move(done)](Journal& j) mutable {
        // What is still buffered (the latest splits) belongs in the file too.
        j.flush();
        const std::optional<qint64> session = j.sessionNumber();
        std::optional<QString> error =
            session ? exportSession(j.folder(), *session, ExportFormat::Csv, file)
                    : QStringLiteral("deník není k dispozici");
        reply([done = std::move(done), error = std::move(error)] { done(error); });
    });
}

void JournalLink::readSession(std::optional<qint64> session,
                              std::function<void(SessionView)> done) {
    // shown falls back to the current session when none is asked for. Results are read only when
    // the session list was read and a session is to be shown. A problem is set when no rows came
    // back and either the list failed or a session was wanted. With the list read and no session
    // at all, the view is empty but has no problem.
    post([this, session, done = std::move(done)](Journal& j) mutable {
        // What is still buffered (the latest splits) is shown too.
        j.flush();
        SessionView view;
        view.current = j.sessionNumber();
        view.shown = session ? session : view.current;
        JournalReader reader(j.folder());
        const auto sessions = reader.sessions();
        const auto rows = sessions && view.shown ? reader.results(*view.shown) : std::nullopt;
        if (sessions)
            view.sessions = std::move(*sessions);
        if (rows)
            view.rows = std::move(*rows);
        else if (!sessions || view.shown)
            view.problem = reader.status() == JournalReader::Status::Missing
                               ? QStringLiteral("deník není k dispozici")
                               : reader.problem();
        reply(
            [done = std::move(done), view = std::move(view)]() mutable { done(std::move(view)); });
    });
}

// order is passed to exportSession unchanged. The flush first makes the buffered splits part of
// the exported session.
void JournalLink::exportResults(qint64 session, ExportFormat format, const QString& file,
                                std::vector<int> order,
                                std::function<void(std::optional<QString> error)> done) {
    post([this, session, format, file, order = std::move(order),
          done = std::move(done)](Journal& j) mutable {
        j.flush();
        std::optional<QString> error = exportSession(j.folder(), session, format, file, order);
        reply([done = std::move(done), error = std::move(error)] { done(error); });
    });
}

namespace {

constexpr const char* kCaptionKeys[] = {"LED/M0", "LED/M1", "LED/M2", "LED/MR"};

} // namespace

// Caption row i is stored under kCaptionKeys[i]. The numbers are stored as decimal text, which
// carriedBoardSetup parses back.
std::map<QString, QString> keptSettings(const BoardSetup& setup) {
    std::map<QString, QString> kept;
    for (std::size_t row = 0; row < setup.captions.size(); ++row)
        kept[QLatin1String(kCaptionKeys[row])] = setup.captions[row];
    const auto number = [&](const char* key, int value) {
        kept[QLatin1String(key)] = QString::number(value);
    };
    number("LED/Left", setup.board.left());
    number("LED/Top", setup.board.top());
    number("LED/Width", setup.board.width());
    number("LED/Height", setup.board.height());
    number("LED/Format", setup.precision);
    number("Clip/format", setup.clipboardFormat);
    number("Clip/mezi", setup.clipboardSplits);
    return kept;
}

// Every key must be present and every number must parse, or nullopt is returned. A missing LED/Top
// yields 0 from number() and clears whole, so no setup with a zero in its place is given back.
std::optional<BoardSetup> carriedBoardSetup(const std::map<QString, QString>& kept) {
    BoardSetup setup;
    bool whole = true;
    const auto number = [&](const char* key) {
        const auto at = kept.find(QLatin1String(key));
        bool ok = false;
        const int value = at == kept.end() ? 0 : at->second.toInt(&ok);
        whole = whole && ok;
        return value;
    };
    for (std::size_t row = 0; row < setup.captions.size(); ++row) {
        const auto at = kept.find(QLatin1String(kCaptionKeys[row]));
        whole = whole && at != kept.end();
        if (at != kept.end())
            setup.captions[row] = at->second;
    }
    setup.board =
        QRect(number("LED/Left"), number("LED/Top"), number("LED/Width"), number("LED/Height"));
    setup.precision = number("LED/Format");
    setup.clipboardFormat = number("Clip/format");
    setup.clipboardSplits = number("Clip/mezi");
    if (!whole)
        return std::nullopt;
    return setup;
}

std::map<QString, QString> keptSettings(const DeviceSetup& setup) {
    // nast is stored as hex text, two characters per byte; for example, bytes 0x1F and 0x02 become
    // "1f02". carriedDeviceSetup decodes it back.
    return {{QStringLiteral("Device/edition"),
             setup.edition == Edition::Difference ? QStringLiteral("d") : QStringLiteral("q")},
            {QStringLiteral("Device/verze"), QString::number(setup.verze)},
            {QStringLiteral("Device/nast"),
             QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(setup.nast.data()),
                                            qsizetype(setup.nast.size()))
                                     .toHex())}};
}

// A setup is returned only when the edition is exactly "d" or "q", verze parses as an integer, and
// nast decodes to exactly as many bytes as the setup holds. "d" maps to Difference and "q" to
// FourSplit.
std::optional<DeviceSetup> carriedDeviceSetup(const std::map<QString, QString>& kept) {
    const auto value = [&](const char* key) {
        const auto at = kept.find(QLatin1String(key));
        return at == kept.end() ? QString() : at->second;
    };
    DeviceSetup setup;
    const QString edition = value("Device/edition");
    bool verzeRead = false;
    setup.verze = value("Device/verze").toInt(&verzeRead);
    const QByteArray nast = QByteArray::fromHex(value("Device/nast").toLatin1());
    if ((edition != QLatin1String("d") && edition != QLatin1String("q")) || !verzeRead ||
        nast.size() != qsizetype(setup.nast.size()))
        return std::nullopt;
    setup.edition = edition == QLatin1String("d") ? Edition::Difference : Edition::FourSplit;
    std::copy(nast.begin(), nast.end(), setup.nast.begin());
    return setup;
}

// Each restored result keeps its text. Each split that is present gives its text to the same row;
// absent splits stay value-initialized.
std::vector<RestoredEntry> listedAgain(const std::vector<RestoredResult>& restored) {
    std::vector<RestoredEntry> entries;
    entries.reserve(restored.size());
    for (const RestoredResult& r : restored) {
        RestoredEntry entry{r.text, {}};
        for (std::size_t row = 0; row < entry.splits.size(); ++row)
            if (r.splits[row])
                entry.splits[row] = r.splits[row]->text;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace zorvat
