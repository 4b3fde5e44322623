// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal_run.h"

#include "journal_file.h"
#include "journal_reader.h"
#include "results_csv.h"
#include "results_export.h"
#include "stream_script.h"
#include "table_csv.h"

#include <QDir>

namespace zorvat {

namespace {

// Day first with a 24-hour clock, for session starts and ends in listings and script headers.
const QString kShownTime = QStringLiteral("dd.MM.yyyy HH:mm:ss");

QString unreadable(const JournalReader& reader) {
    return QStringLiteral("deník nelze přečíst: %1").arg(reader.problem());
}

// One tab-separated line per session: number, start, end or "neukončená" for a session still open,
// and its count of live results.
QByteArray sessionLines(const std::vector<SessionInfo>& sessions) {
    QByteArray text;
    for (const SessionInfo& s : sessions)
        text += QStringLiteral("%1\t%2\t%3\t%4\n")
                    .arg(s.number)
                    .arg(s.started.toString(kShownTime),
                         s.ended ? s.ended->toString(kShownTime) : QStringLiteral("neukončená"))
                    .arg(s.liveResults)
                    .toUtf8();
    return text;
}

// The session asked for, or the latest one.
std::variant<SessionInfo, QString> pickSession(const std::vector<SessionInfo>& sessions,
                                               std::optional<qint64> number) {
    // Without a number the last session in the reader's list is taken; an empty journal is an
    // error, not an empty output.
    if (!number) {
        if (sessions.empty())
            return QStringLiteral("deník zatím nemá žádnou relaci");
        return sessions.back();
    }
    // A number not in the journal is an error; it never falls back to the latest session.
    for (const SessionInfo& s : sessions)
        if (s.number == *number)
            return s;
    return QStringLiteral("relace %1 v deníku není").arg(*number);
}

QByteArray scriptOf(const SessionInfo& session, const std::vector<StampedByte>& bytes) {
    return QStringLiteral("# zorvat-journal: relace %1, začátek %2\n")
               .arg(session.number)
               .arg(session.started.toString(kShownTime))
               .toUtf8() +
           streamScript(bytes);
}

} // namespace

std::variant<QByteArray, QString> runJournalCommand(const JournalToolOptions& options) {
    using Command = JournalToolOptions::Command;
    JournalReader reader(options.folder);
    // A missing journal is named by its full path in native separators; other read failures carry
    // reader.problem().
    if (reader.status() == JournalReader::Status::Missing)
        return QStringLiteral("deník %1 neexistuje")
            .arg(QDir::toNativeSeparators(journalFilePath(options.folder)));
    const std::optional<std::vector<SessionInfo>> sessions = reader.sessions();
    if (!sessions)
        return unreadable(reader);
    if (options.command == Command::Sessions)
        return sessionLines(*sessions);

    const std::variant<SessionInfo, QString> picked = pickSession(*sessions, options.session);
    if (const QString* why = std::get_if<QString>(&picked))
        return *why;
    const SessionInfo& session = std::get<SessionInfo>(picked);
    // exportSession writes the file itself and an empty array comes back; main sees format and out
    // set and writes nothing more.
    if (options.command == Command::Results && options.format && !options.out.isEmpty()) {
        if (const std::optional<QString> why =
                exportSession(options.folder, session.number, *options.format, options.out))
            return QStringLiteral("nelze zapsat %1: %2").arg(options.out, *why);
        return QByteArray();
    }
    if (options.command == Command::Results) {
        const std::optional<std::vector<ResultRow>> rows = reader.results(session.number);
        if (!rows)
            return unreadable(reader);
        // Here a format can only be csv, as the parser refuses other formats without --output; it
        // gives the people's table, and no format gives the journal's own record.
        return options.format ? tableCsv(resultsTable(*rows)) : resultsCsv(*rows);
    }
    // Only stream is left: the session's device bytes become a script under a header line.
    const std::optional<std::vector<StampedByte>> bytes = reader.deviceBytes(session.number);
    if (!bytes)
        return unreadable(reader);
    return scriptOf(session, *bytes);
}

} // namespace zorvat
