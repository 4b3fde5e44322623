// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal_state.h"
#include "sqlite.h"

#include <map>
#include <optional>
#include <vector>

namespace zorvat {

// Whether the latest session has no end; false when there is none; nullopt when reading failed.
std::optional<bool> latestUnfinished(SqliteConnection& db);

// Whether the latest session has no end and carries a data folder's identity other than
// folderToken (its file or its log came from another data folder); false for a session written
// before sessions carried one; nullopt when reading failed.
std::optional<bool> unfinishedFromAnotherFolder(SqliteConnection& db, const QString& folderToken);

// The live results list of the latest session when that session has no end (the program did
// not close cleanly); empty when it ended or there is none; nullopt when reading failed.
// salvage keeps the entries read before a failure part way (a damaged file).
std::optional<std::vector<ListedResult>> unfinishedList(SqliteConnection& db, bool salvage = false);

// The settings the latest session kept when that session has no end; empty when it ended, when
// there is none or when the file predates them; nullopt when reading failed.
std::optional<std::map<QString, QString>> unfinishedSettings(SqliteConnection& db);

// The splits of an attempt, row by row; nullopt when reading failed.
std::optional<AttemptSplits> splitsOf(SqliteConnection& db, qint64 attempt);

// Whether the file still holds this run's session row (the file may have been replaced while
// the journal could not write); nullopt when reading failed.
std::optional<bool> holdsSession(SqliteConnection& db, qint64 number, const QString& started);

// Who ran, read from three columns (team, course, decimals) starting at first.
AttemptFacts factsAt(const SqliteStatement& row, int first);
// Whether the results rows say who ran: a journal read as it was made before, without the
// schema step, does not; nullopt when reading failed.
std::optional<bool> keepsFacts(SqliteConnection& db);

// The message parameters of a results row, read from four columns starting at first.
std::optional<ResultNumbers> numbersAt(const SqliteStatement& row, int first);

} // namespace zorvat
