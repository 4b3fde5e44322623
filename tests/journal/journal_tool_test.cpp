// SPDX-License-Identifier: GPL-3.0-or-later
// zorvat-journal run as a process on a prepared journal.
#include "journal_file.h"
#include "journal_fixture.h"
#include "results_csv.h"
#include "results_export.h"
#include "results_table.h"
#include "scoped_env.h"
#include "sim_script.h"
#include "table_csv.h"
#include "zorvat_version.h"

#include <QFile>
#include <fcntl.h>
#include <spawn.h>

// Declared so that posix_spawn can hand the test process's own environment to the tool. The
// ZORVAT_DATA case depends on the child seeing a variable that the test has just set.
extern char** environ;

using namespace zorvat;
using namespace zorvat::test;

namespace {

// exitCode stays -1 unless the child was spawned, waited for and exited normally. A child killed
// by a signal therefore also reads as -1. out and err hold everything the tool wrote to standard
// output and standard error.
struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

// Returns an empty array when the file cannot be opened, so a file the tool never wrote compares
// as empty instead of failing the test here.
QByteArray slurp(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class JournalToolTest : public JournalTest {
protected:
    // Builds two sessions in the fixture's folder. Session 1 is ended and holds one attack entry.
    // Session 2 has recorded bytes, one split and two track entries, and is never ended. The inner
    // braces end the first Journal's lifetime before the second one is opened on the same folder.
    void SetUp() override {
        {
            Journal journal(folder());
            journal.beginSession(at(9, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
            // The 5 ms part of this time reappears as "09:10:00,005" in the session 1 CSV that
            // ResultsOfTheLatestOrAGivenSessionAsCsv checks.
            journal.attemptStarted(at(9, 10, 0, 5), 600000);
            journal.resultsAdded({attackEntry(QStringLiteral("10,00L 11,00"), 1000, 1100)});
            journal.endSession(at(12, 0, 0));
        }
        Journal journal(folder());
        journal.beginSession(at(13, 0, 0), QStringLiteral("d"), QStringLiteral("0.1"));
        // These bytes are what the stream command turns back into a script in
        // StreamIsAScriptOfTheSessionsBytes.
        journal.recordBytes(bytes_);
        journal.attemptStarted(at(13, 10, 0), 800000);
        // Both track entries added next show this split in their Mezičas 1 and Popis 1 columns, as
        // ";5,00;Savice;".
        journal.split(1, 500, QStringLiteral("5,00"), QStringLiteral("Savice"));
        journal.resultsAdded({trackEntry(QStringLiteral("1 20,00"), 1, 2000),
                              trackEntry(QStringLiteral("2 21,00"), 2, 2100)});
        // No end: the second session is still open.
    }

    // Runs the tool directly through posix_spawn, with no shell, so each argument reaches it
    // exactly as given. Standard output and standard error go to scratch files, which are read
    // back after the child has exited.
    ToolRun run(const QStringList& args) const {
        std::vector<QByteArray> words{QByteArray(ZORVAT_JOURNAL_TOOL)};
        for (const QString& arg : args)
            words.push_back(arg.toUtf8());
        // argv points into the buffers owned by words. words must not change after this loop, or
        // these pointers could dangle.
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        // posix_spawn needs the argument list to end with a null pointer.
        argv.push_back(nullptr);

        // Every run in a test reuses the same two scratch files. O_TRUNC empties them, so one
        // run's output cannot leak into the next.
        const QByteArray outPath = scratch(QStringLiteral("stdout")).toUtf8();
        const QByteArray errPath = scratch(QStringLiteral("stderr")).toUtf8();
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, outPath.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, errPath.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        ToolRun result;
        // argv[0] is the tool's full path. posix_spawn, unlike posix_spawnp, does not search PATH.
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
                result.exitCode = WEXITSTATUS(status);
        }
        // The file actions are destroyed whether or not the spawn succeeded.
        posix_spawn_file_actions_destroy(&files);
        result.out = slurp(QString::fromUtf8(outPath));
        result.err = slurp(QString::fromUtf8(errPath));
        return result;
    }

    // Puts --data FOLDER before the arguments, so the tool reads the fixture's journal.
    QStringList withData(QStringList args) const {
        return QStringList{QStringLiteral("--data"), folder()} + args;
    }

    // Each item holds a byte, a millisecond count and an epoch time in milliseconds. The first two
    // bytes are 4000 ms apart, which the stream test expects as a Wait of 4000 ms. The last three
    // are 1 ms and 0 ms apart and are expected to come out as one SendBytes.
    const std::vector<StampedByte> bytes_{{0xAA, 1000, 1'715'500'001'000},
                                          {0xBA, 5000, 1'715'500'005'000},
                                          {0x26, 5001, 1'715'500'005'001},
                                          {0x02, 5001, 1'715'500'005'001}};
};

TEST_F(JournalToolTest, SessionsListsNumberStartEndAndLiveResults) {
    // The columns are separated by tabs: session number, start, end, and the number of results.
    // The open session 2 shows "neukončená" in place of an end time.
    const QByteArray expected = QStringLiteral("1\t12.05.2024 09:00:00\t12.05.2024 12:00:00\t1\n"
                                               "2\t12.05.2024 13:00:00\tneukončená\t2\n")
                                    .toUtf8();
    const ToolRun byOption = run(withData({QStringLiteral("sessions")}));
    EXPECT_EQ(byOption.exitCode, 0) << byOption.err.toStdString();
    EXPECT_EQ(byOption.out, expected);

    // The variable is set only after the --data run, and the second run has no --data. That way
    // each run shows on its own that its way of naming the folder works, and both must print the
    // same bytes.
    const ScopedEnv data("ZORVAT_DATA", folder().toUtf8());
    const ToolRun byEnvironment = run({QStringLiteral("sessions")});
    EXPECT_EQ(byEnvironment.exitCode, 0) << byEnvironment.err.toStdString();
    EXPECT_EQ(byEnvironment.out, expected);
}

TEST_F(JournalToolTest, ResultsOfTheLatestOrAGivenSessionAsCsv) {
    JournalReader reader(folder());
    // With no session number the tool picks the latest session, which is 2. Its output must match,
    // byte for byte, what resultsCsv makes from the reader's rows.
    const ToolRun latest = run(withData({QStringLiteral("results")}));
    EXPECT_EQ(latest.exitCode, 0) << latest.err.toStdString();
    EXPECT_EQ(latest.out, resultsCsv(reader.results(2).value()));
    // Field by field this is Výsledek, Kód 1, Čas 1, then an empty Kód 2 and Čas 2, then the
    // session's split and its caption.
    EXPECT_TRUE(latest.out.contains(";1 20,00;6;2000;;;5,00;Savice;"));
    EXPECT_TRUE(latest.out.contains(";2 21,00;7;2100;;;5,00;Savice;"));

    const QString file = scratch(QStringLiteral("vysledky.csv"));
    // With --out the CSV goes to the file and nothing goes to standard output.
    const ToolRun first = run(
        withData({QStringLiteral("results"), QStringLiteral("1"), QStringLiteral("--out"), file}));
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.isEmpty());
    EXPECT_EQ(slurp(file), resultsCsv(reader.results(1).value()));
    // The attack entry fills both code and time pairs (0;1000 and 2;1100). The Start column keeps
    // the milliseconds after a comma.
    EXPECT_TRUE(slurp(file).contains("12.05.2024 09:10:00,005;10,00L 11,00;0;1000;2;1100;"));
}

// The results table for people, as the results window saves it: CSV to standard output or a
// file, XLSX and PDF to a file.
TEST_F(JournalToolTest, ResultsInEachFormatAsTheWindowSavesThem) {
    JournalReader reader(folder());
    // This is the table for people, built from resultsTable. It differs from the resultsCsv
    // export: its header has lane columns and a final time column.
    const QByteArray table = tableCsv(resultsTable(reader.results(2).value()));
    const ToolRun toOutput = run(withData({QStringLiteral("results"), QStringLiteral("2"),
                                           QStringLiteral("--format"), QStringLiteral("csv")}));
    EXPECT_EQ(toOutput.exitCode, 0) << toOutput.err.toStdString();
    EXPECT_EQ(toOutput.out, table);
    EXPECT_TRUE(table.contains(";Dráha 1;Dráha 2;Výsledný čas;")) << table.toStdString();

    // The csv file must start with the whole table, so in effect it must equal it. The xlsx file
    // is checked only for the ZIP signature and the pdf only for its header. This test spells the
    // option --output, while the earlier test used --out, and both runs must succeed.
    const struct {
        const char* format;
        QByteArray start;
    } cases[] = {{"csv", table}, {"xlsx", "PK\x03\x04"}, {"pdf", "%PDF-"}};
    for (const auto& c : cases) {
        const QString file = scratch(QStringLiteral("vysledky.") + QLatin1String(c.format));
        // No session number is given, so session 2 is exported, the same one passed to
        // exportSession below.
        const ToolRun written =
            run(withData({QStringLiteral("results"), QStringLiteral("--format"),
                          QLatin1String(c.format), QStringLiteral("--output"), file}));
        EXPECT_EQ(written.exitCode, 0) << c.format << written.err.toStdString();
        EXPECT_TRUE(written.out.isEmpty()) << c.format;
        EXPECT_TRUE(slurp(file).startsWith(c.start)) << c.format;
        const QString fromWindow = scratch(QStringLiteral("okno.") + QLatin1String(c.format));
        // For csv and xlsx, exportSession must succeed, which it reports as nullopt, and the
        // window's file must have the same size as the tool's. Only the sizes are compared, and
        // pdf is not compared at all.
        if (QLatin1String(c.format) != u"pdf") {
            ASSERT_EQ(
                exportSession(folder(), 2, *exportFormatNamed(QLatin1String(c.format)), fromWindow),
                std::nullopt);
            EXPECT_EQ(slurp(fromWindow).size(), slurp(file).size()) << c.format;
        }
    }
}

TEST_F(JournalToolTest, StreamIsAScriptOfTheSessionsBytes) {
    // The stream command's output must be a script that sim::parseScript accepts with an empty
    // error. Its commands are derived from the timing of bytes_.
    const ToolRun stream = run(withData({QStringLiteral("stream"), QStringLiteral("2")}));
    EXPECT_EQ(stream.exitCode, 0) << stream.err.toStdString();
    const sim::ScriptResult script = sim::parseScript(stream.out.toStdString());
    EXPECT_EQ(script.error, "");
    const std::vector<sim::ScriptCommand> expected{sim::SendBytes{{0xAA}},
                                                   sim::Wait{std::chrono::milliseconds(4000)},
                                                   sim::SendBytes{{0xBA, 0x26, 0x02}}};
    EXPECT_EQ(script.commands, expected) << stream.out.toStdString();
}

// One failing command line. name becomes the test name's suffix. message is the expected start of
// the error text after "zorvat-journal: ". In the cases below, exitCode is 1 when the journal or a
// session is missing and 2 when the command line itself is wrong.
struct ErrorCase {
    const char* name;
    QStringList args; // --data FOLDER comes first unless the case gives its own
    int exitCode;
    QString message;
};

class JournalToolErrorTest : public JournalToolTest,
                             public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(JournalToolErrorTest, OneLineOnStandardError) {
    const ErrorCase& c = GetParam();
    // Only a case that already names its own --data, here no_database, is run as given. Every
    // other case gets the fixture's folder put in front.
    const ToolRun result =
        run(c.args.contains(QStringLiteral("--data")) ? c.args : withData(c.args));
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.out.isEmpty());
    // Together with the next check, standard error must be exactly one line, ending in a newline.
    EXPECT_TRUE(result.err.endsWith('\n'));
    EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
    // Only the start of the line is compared, so the message may carry more text after the
    // expected part.
    EXPECT_TRUE(
        QString::fromUtf8(result.err).startsWith(QStringLiteral("zorvat-journal: ") + c.message))
        << result.err.toStdString();
}

// Sessions 7 and 3 do not exist because the fixture made only 1 and 2. The lambda turns each
// case's name into the name of its test instance.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalToolErrorTest,
    ::testing::Values(
        ErrorCase{"no_database",
                  {QStringLiteral("--data"), QStringLiteral("/nonexistent/zorvat"),
                   QStringLiteral("sessions")},
                  1,
                  QStringLiteral("deník /nonexistent/zorvat/journal.sqlite neexistuje")},
        ErrorCase{"no_such_session",
                  {QStringLiteral("results"), QStringLiteral("7")},
                  1,
                  QStringLiteral("relace 7 v deníku není")},
        ErrorCase{"no_such_session_to_stream",
                  {QStringLiteral("stream"), QStringLiteral("3")},
                  1,
                  QStringLiteral("relace 3 v deníku není")},
        ErrorCase{"unknown_command",
                  {QStringLiteral("export")},
                  2,
                  QStringLiteral("neznámý příkaz export")},
        ErrorCase{"no_command", {}, 2, QStringLiteral("chybí příkaz")},
        ErrorCase{"session_not_a_number",
                  {QStringLiteral("results"), QStringLiteral("druhá")},
                  2,
                  QStringLiteral("druhá není číslo relace")},
        ErrorCase{"out_with_sessions",
                  {QStringLiteral("sessions"), QStringLiteral("--out"), QStringLiteral("x")},
                  2,
                  QStringLiteral("--out patří jen k příkazům results a stream")},
        ErrorCase{"unknown_option",
                  {QStringLiteral("--verbose"), QStringLiteral("sessions")},
                  2,
                  QStringLiteral("neznámá volba verbose")},
        ErrorCase{"unknown_format",
                  {QStringLiteral("results"), QStringLiteral("--format"), QStringLiteral("ods")},
                  2,
                  QStringLiteral("neznámý formát ods (csv, xlsx nebo pdf)")},
        ErrorCase{"spreadsheet_to_terminal",
                  {QStringLiteral("results"), QStringLiteral("--format"), QStringLiteral("xlsx")},
                  2,
                  QStringLiteral("formát xlsx potřebuje --output SOUBOR")},
        ErrorCase{"format_with_stream",
                  {QStringLiteral("stream"), QStringLiteral("--format"), QStringLiteral("csv")},
                  2,
                  QStringLiteral("--format patří jen k příkazu results")},
        ErrorCase{"option_without_value",
                  {QStringLiteral("results"), QStringLiteral("--out")},
                  2,
                  QStringLiteral("volba --out potřebuje hodnotu")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalToolTest, UnreadableOrEmptyJournalIsAnError) {
    const QString empty = scratch(QStringLiteral("empty"));
    // This creates a journal database that has no sessions. The results command must then fail
    // with exit code 1 and exactly this single line.
    ASSERT_TRUE(openJournalForWriting(empty, false, 5).db);
    const ToolRun noSession = run({QStringLiteral("--data"), empty, QStringLiteral("results")});
    EXPECT_EQ(noSession.exitCode, 1);
    EXPECT_EQ(noSession.err,
              QStringLiteral("zorvat-journal: deník zatím nemá žádnou relaci\n").toUtf8());

    const QString broken = scratch(QStringLiteral("broken"));
    ASSERT_TRUE(QDir().mkpath(broken));
    QFile garbage(journalFilePath(broken));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The file gets 2048 filler bytes that are not a database. The error line must end with
    // SQLite's own message.
    garbage.write(QByteArray(2048, '\x5A'));
    garbage.close();
    const ToolRun unreadable = run({QStringLiteral("--data"), broken, QStringLiteral("sessions")});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_EQ(unreadable.err,
              QByteArray("zorvat-journal: deník nelze přečíst: file is not a database\n"));
    // Reading a damaged journal must leave its bytes untouched.
    EXPECT_EQ(slurp(journalFilePath(broken)), QByteArray(2048, '\x5A')) << "reading changed it";
}

TEST_F(JournalToolTest, VersionAndHelp) {
    // Neither --version nor --help is given --data, so both must work without any journal.
    const ToolRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // ZORVAT_VERSION is joined to the literal at compile time, so the expected line follows the
    // build's version.
    EXPECT_EQ(version.out, QByteArray("zorvat-journal " ZORVAT_VERSION "\n"));

    const ToolRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(
        QStringLiteral("Použití: zorvat-journal [--data SLOŽKA] PŘÍKAZ").toUtf8()));
}

} // namespace
