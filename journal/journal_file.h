// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sqlite.h"

#include <QString>
#include <memory>
#include <optional>

namespace zorvat {

// journal.sqlite in the data folder.
QString journalFilePath(const QString& folder);

struct OpenedJournal {
    std::unique_ptr<SqliteConnection> db; // null when the journal cannot be used now
    // Why not; or, with a connection, the damage found in a file that was moved aside.
    std::optional<SqliteProblem> problem;
};

// Opens the journal for writing: creates the folder, the file and its tables. A damaged file
// is moved aside to journal.sqlite.corrupt-YYYYMMDD-HHMMSS, never deleted, and a fresh one
// started; knownDamaged moves the present file aside before looking at it. A writer in another
// instance makes each statement wait at most busyTimeoutMs, then fail.
OpenedJournal openJournalForWriting(const QString& folder, bool knownDamaged, int busyTimeoutMs);

// The data folder's identity, a random token kept in journal.id beside the journal and made
// (atomically, with the folder) when missing. Sessions carry it, so that a journal or a log
// from another data folder is told apart. nullopt when there is none to be had: the file
// cannot be made, or journal.id is not a small regular file holding a token (left untouched).
std::optional<QString> folderIdentity(const QString& folder);

// SQLite's quick check: damage such as a file cut short, found before anything is written into
// it; nullopt when the file is sound.
std::optional<SqliteProblem> damageIn(SqliteConnection& db);

// The words for a failure in a data folder that this user cannot write to; nullopt when the
// folder is writable (the failure lies elsewhere).
std::optional<SqliteProblem> unwritableFolder(const QString& folder);

// Opens an existing journal for reading only; null with the reason when that fails.
std::unique_ptr<SqliteConnection> openJournalForReading(const QString& folder,
                                                        SqliteProblem& problem);

} // namespace zorvat
