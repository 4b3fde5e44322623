// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempt_events.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace zorvat {

// A result listed again after an unclean end, with the board rows its attempt filled.
struct RestoredEntry {
    QString text;
    std::array<QString, 4> splits;
};

// Where the results list is kept safe (the journal). The main window lists an attempt's
// entries once the store acknowledges them, and has the store write the list out; neither
// call waits for the disk.
class ResultsStore {
public:
    virtual ~ResultsStore() = default;
    // An attempt's entries, in list order, after those committed before. committed runs on the
    // user-interface thread once they are safe (on disk, or kept in memory when the disk
    // fails), batch by batch in the order they were committed.
    virtual void commit(std::vector<ResultEntry> entries, std::function<void()> committed) = 0;
    // This run's results, everything committed before included, as a CSV file. done runs on
    // the user-interface thread with the reason in the system's words when it failed.
    virtual void exportCsv(const QString& file,
                           std::function<void(std::optional<QString> error)> done) = 0;
};

} // namespace zorvat
