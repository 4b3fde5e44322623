// SPDX-License-Identifier: GPL-3.0-or-later
#include "sqlite.h"

#include <system_error>

namespace zorvat {

namespace {

// Masks an extended result code down to its primary code, e.g. SQLITE_IOERR_WRITE, 778, gives 778
// & 0xff = 10, SQLITE_IOERR.
bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Codes where a failed system call lies underneath, whose own words say the most.
bool comesFromSystem(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
}

// Prefers the connection's own message and falls back to the generic text for the code when there
// is no handle; for I/O, full-disk and cannot-open codes the system's errno text follows a colon.
SqliteProblem problemOf(sqlite3* db, int code) {
    SqliteProblem problem;
    problem.words = QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    problem.corrupt = isCorruption(code);
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (comesFromSystem(code) && systemError != 0)
        problem.words += QStringLiteral(": ") +
                         QString::fromStdString(std::generic_category().message(systemError));
    return problem;
}

} // namespace

void SqliteStatement::bind(int index, const QString& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, because utf8 dies when this returns.
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(statement_, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
}

void SqliteStatement::bind(int index, const std::optional<qint64>& value) {
    if (value)
        sqlite3_bind_int64(statement_, index, *value);
    else
        sqlite3_bind_null(statement_, index);
}

void SqliteStatement::bind(int index, const QByteArray& blob) {
    sqlite3_bind_blob(statement_, index, blob.constData(), static_cast<int>(blob.size()),
                      SQLITE_TRANSIENT);
}

QByteArray SqliteStatement::blob(int column) const {
    // The pointer first, then the size, as SQLite asks.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArray(data, sqlite3_column_bytes(statement_, column));
}

bool SqliteStatement::next() {
    // The code is kept so that finish() can tell a finished or stopped statement from a failed
    // one.
    lastCode_ = sqlite3_step(statement_);
    return lastCode_ == SQLITE_ROW;
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    lastCode_ = SQLITE_OK;
}

void SqliteStatement::bind(int index, const std::optional<QString>& value) {
    if (value)
        bind(index, *value);
    else
        sqlite3_bind_null(statement_, index);
}

std::optional<qint64> SqliteStatement::optionalInteger(int column) const {
    // Tested first because sqlite3_column_int64 reads NULL as 0, which would look like a stored
    // zero.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
        return std::nullopt;
    return integer(column);
}

QString SqliteStatement::text(int column) const {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The length comes from sqlite3_column_bytes, asked after the text so that it counts the UTF-8
    // form.
    return QString::fromUtf8(chars, sqlite3_column_bytes(statement_, column));
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path, bool readOnly,
                                                         SqliteProblem& problem) {
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, so its message is read and the
    // handle closed.
    if (code != SQLITE_OK) {
        problem = problemOf(db, code);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here on codes carry their extended part, which is why the checks above mask with 0xff.
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::SqliteConnection(sqlite3* db) : db_(db) {
    // The captureless lambda becomes the C callback, with this as its context.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqliteConnection*>(self)->walPages_ = pages;
            return SQLITE_OK;
        },
        this);
}

SqliteConnection::~SqliteConnection() {
    // Statements are finalised before the close, or sqlite3_close_v2 would keep the connection
    // alive until they go.
    statements_.clear();
    sqlite3_close_v2(db_);
}

bool SqliteConnection::exec(const char* sql) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        noteFailure(code);
    return code == SQLITE_OK;
}

SqliteStatement* SqliteConnection::statement(const char* sql) {
    // Keyed by pointer, not text, so the same SQL at two addresses is prepared twice; operator[]
    // inserts an empty entry on first use.
    std::unique_ptr<SqliteStatement>& cached = statements_[sql];
    if (!cached) {
        sqlite3_stmt* prepared = nullptr;
        const int code =
            sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        if (code != SQLITE_OK) {
            noteFailure(code);
            // The empty entry is erased, so a later call tries to prepare again instead of finding
            // a null.
            statements_.erase(sql);
            return nullptr;
        }
        cached = std::make_unique<SqliteStatement>(prepared);
    }
    return cached.get();
}

bool SqliteConnection::finish(SqliteStatement& statement) {
    const int code = statement.lastCode();
    // SQLITE_ROW counts as success: a caller may stop before the last row, as hasColumn does after
    // one.
    const bool ok = code == SQLITE_DONE || code == SQLITE_ROW;
    if (!ok)
        noteFailure(code);
    statement.reset();
    return ok;
}

std::optional<bool> SqliteConnection::hasColumn(const QString& table, const QString& column) {
    // One row if the column exists, else none; a missing column gives next() false and finish()
    // true, so false, not nullopt.
    SqliteStatement* found =
        query("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", table, column);
    if (found == nullptr)
        return std::nullopt;
    const bool has = found->next();
    if (!finish(*found))
        return std::nullopt;
    return has;
}

void SqliteConnection::keepLogAtClose() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteConnection::noteFailure(int code) {
    problem_ = problemOf(db_, code);
    if (problem_.corrupt)
        keepLogAtClose();
}

} // namespace zorvat
