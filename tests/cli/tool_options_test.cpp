// SPDX-License-Identifier: GPL-3.0-or-later
// Every executable answers --help and --version as command-line tools do, and does nothing
// else: no window, no port, no bus.
#include "zorvat_version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One executable under test: name is what it must print, and path is where the build put it.
struct Tool {
    const char* name;
    const char* path;
};

// The paths come from compile definitions. Only the first two entries are run by the --web, --mqtt
// and --export-pages tests below.
const Tool kTools[] = {
    {"zorvat-d", ZORVAT_D},
    {"zorvat-q", ZORVAT_Q},
    {"zorvat-sim", ZORVAT_SIM},
    {"zorvat-replay", ZORVAT_REPLAY},
    {"zorvat-companion", ZORVAT_COMPANION},
};

// finished is false when the tool outlived the time limit and was killed, and exitCode starts at
// -1 until the process has ended.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// A tool that opens its window instead would run on: it is given a few seconds, then killed.
Outcome run(const Tool& tool, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the offscreen platform, a tool that does open its window can do so without a display,
    // and the test can still time it out and kill it.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(tool.path), args);
    Outcome r;
    // The time limit is 10,000 ms; a tool that answers its option ends well before that.
    r.finished = process.waitForFinished(10'000);
    if (!r.finished) {
        // After kill() the test waits again, so the process has ended before its exit code and
        // output are read.
        process.kill();
        process.waitForFinished();
    }
    // Qt's exit code means little for a killed process; finished is what tells a hung tool from
    // one that ended.
    r.exitCode = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

TEST(ToolOptions, VersionIsTheProjectVersion) {
    for (const Tool& tool : kTools) {
        for (const char* option : {"--version", "-v"}) {
            SCOPED_TRACE(std::string(tool.name) + " " + option);
            const Outcome r = run(tool, {QString::fromLatin1(option)});
            EXPECT_TRUE(r.finished) << "still running";
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            // Exact output: the tool's name, one space, the project version and a newline, built
            // by concatenating string literals.
            EXPECT_EQ(r.out.toStdString(), std::string(tool.name) + " " ZORVAT_VERSION "\n");
        }
    }
}

TEST(ToolOptions, HelpNamesTheCommonOptions) {
    for (const Tool& tool : kTools) {
        for (const char* option : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(tool.name) + " " + option);
            const Outcome r = run(tool, {QString::fromLatin1(option)});
            EXPECT_TRUE(r.finished) << "still running";
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            // Help text is checked only for the tool's name and both long options; its wording is
            // otherwise free.
            EXPECT_TRUE(r.out.contains(QLatin1String(tool.name))) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(QLatin1String("--help"))) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(QLatin1String("--version"))) << r.out.toStdString();
        }
    }
}

} // namespace

// A --web without a port it can listen on ends the program before any window, with the reason.
TEST(ToolOptions, TheBoardOnTheNetworkWantsAUsablePort) {
    // Refused forms: a non-number, zero, a port above 65535, a negative number, an empty value,
    // trailing letters in the = form, and --web-local given on its own.
    const QStringList refused[] = {
        {QStringLiteral("--web"), QStringLiteral("abc")},
        {QStringLiteral("--web"), QStringLiteral("0")},
        {QStringLiteral("--web"), QStringLiteral("65536")},
        {QStringLiteral("--web"), QStringLiteral("-1")},
        {QStringLiteral("--web"), QStringLiteral("")},
        {QStringLiteral("--web=80x")},
        {QStringLiteral("--web-local")},
    };
    // Only the first two tools take --web, so only they are asked to list it in their help and to
    // refuse bad ports.
    for (const Tool& tool : {kTools[0], kTools[1]}) {
        const Outcome help = run(tool, {QStringLiteral("--help")});
        EXPECT_TRUE(help.out.contains(QLatin1String("--web PORT"))) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QLatin1String("--web-local"))) << help.out.toStdString();
        for (const QStringList& args : refused) {
            SCOPED_TRACE(std::string(tool.name) + " " + args.join(' ').toStdString());
            const Outcome r = run(tool, args);
            EXPECT_TRUE(r.finished) << "still running";
            // A refused command line ends with exit code 2, and the error output must name the
            // option at fault.
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.err.contains(QLatin1String("--web"))) << r.err.toStdString();
        }
    }
}

TEST(ToolOptions, TheBrokerWantsAnMqttAddressAndAUsableTopic) {
    // Refused forms: a scheme other than mqtt, no scheme, no host, a port above 65535, a +
    // wildcard in the URL's topic, a # wildcard through --mqtt-topic, and --mqtt-topic without
    // --mqtt.
    const QStringList refused[] = {
        {QStringLiteral("--mqtt"), QStringLiteral("http://broker:1883")},
        {QStringLiteral("--mqtt"), QStringLiteral("broker:1883")},
        {QStringLiteral("--mqtt"), QStringLiteral("mqtt://")},
        {QStringLiteral("--mqtt"), QStringLiteral("mqtt://broker:70000")},
        {QStringLiteral("--mqtt"), QStringLiteral("mqtt://broker/liga/+")},
        {QStringLiteral("--mqtt=mqtt://broker"), QStringLiteral("--mqtt-topic"),
         QStringLiteral("liga/#")},
        {QStringLiteral("--mqtt-topic"), QStringLiteral("liga")},
    };
    for (const Tool& tool : {kTools[0], kTools[1]}) {
        const Outcome help = run(tool, {QStringLiteral("--help")});
        EXPECT_TRUE(help.out.contains(QLatin1String("--mqtt URL"))) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QLatin1String("--mqtt-topic"))) << help.out.toStdString();
        for (const QStringList& args : refused) {
            SCOPED_TRACE(std::string(tool.name) + " " + args.join(' ').toStdString());
            const Outcome r = run(tool, args);
            EXPECT_TRUE(r.finished) << "still running";
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.err.contains(QLatin1String("--mqtt"))) << r.err.toStdString();
        }
    }
}

// --export-pages writes the pages and ends, with the folder's name either way and the exit
// code telling how it went.
TEST(ToolOptions, ExportPagesWritesTheFolderOrSaysWhyNot) {
    // The temporary folder and everything written into it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QDir work(dir.path());
    // A plain file named soubor, so that a folder beneath it cannot be created and the second case
    // must fail.
    QFile blocker(work.filePath(QStringLiteral("soubor")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const Tool& tool : {kTools[0], kTools[1]}) {
        EXPECT_TRUE(run(tool, {QStringLiteral("--help")})
                        .out.contains(QStringLiteral("--export-pages SLOŽKA")));
        const struct {
            QString folder;
            int exitCode;
        } cases[] = {
            {work.filePath(QString::fromLatin1(tool.name) + QStringLiteral("/stranky")), 0},
            {work.filePath(QStringLiteral("soubor/stranky")), 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tool.name) + " " + c.folder.toStdString());
            const Outcome r = run(tool, {QStringLiteral("--export-pages"), c.folder});
            EXPECT_TRUE(r.finished) << "still running";
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
            // On success the folder's name is printed on standard output, on failure on standard
            // error.
            EXPECT_TRUE((c.exitCode == 0 ? r.out : r.err).contains(c.folder))
                << r.out.toStdString() << r.err.toStdString();
            // Both files exist only after a successful export; a failed one leaves neither behind.
            EXPECT_EQ(QFile::exists(c.folder + QStringLiteral("/tabule.html")), c.exitCode == 0);
            EXPECT_EQ(QFile::exists(c.folder + QStringLiteral("/static/mqtt.min.js")),
                      c.exitCode == 0);
        }
    }
}
