// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal_reader.h"
#include "results_export.h"

#include <functional>
#include <optional>
#include <vector>

namespace zorvat {

// The journal's sessions and one session's results, as the results window shows them.
struct SessionView {
    std::vector<SessionInfo> sessions;
    std::optional<qint64> current; // this run's session, once written
    std::optional<qint64> shown;   // the session the rows belong to
    std::vector<ResultRow> rows;
    QString problem; // the system's words when the journal could not be read
};

// Where the results window reads and exports from (the journal), without waiting for the disk:
// each call does its work on the journal's thread and answers on the user-interface thread.
class ResultsArchive {
public:
    // The sessions, and the results of session (this run's when none is given).
    virtual void readSession(std::optional<qint64> session,
                             std::function<void(SessionView)> done) = 0;
    // A session's results as a file, rows in order (as the window shows them); done gets the
    // reason in the system's words on failure.
    virtual void exportResults(qint64 session, ExportFormat format, const QString& file,
                               std::vector<int> order,
                               std::function<void(std::optional<QString> error)> done) = 0;

protected:
    ~ResultsArchive() = default;
};

} // namespace zorvat
