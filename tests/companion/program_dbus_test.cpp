// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, offscreen, with zorvat-companion as a separate process on the private
// session bus of the test run.
#include "companion_process.h"
#include "driven_program.h"
#include "pseudo_terminal.h"
#include "qt_printers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// zorvat-d from a folder of its own, so that it starts with no kq.ini (version 4.54) and
// writes none where the build keeps it; no serial ports; its journal in that folder too.
class ProgramProcess {
public:
    ProgramProcess() {
        const QString exe = dir_.filePath(QStringLiteral("zorvat-d"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZORVAT_D), exe));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZORVAT_PORTS"), dir_.path());
        env.insert(QStringLiteral("ZORVAT_DATA"), dir_.filePath(QStringLiteral("data")));
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(dir_.path());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(exe, {});
    }
    ~ProgramProcess() {
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

} // namespace

TEST(ProgramOverDBus, MessagesGoEachWay) {
    CompanionProcess tool({QStringLiteral("--send"), QStringLiteral("1490")});
    ProgramProcess program;
    // The version step at start-up tells the companion twice; the companion's request is
    // answered with the version and the mode byte (0 before any device).
    QStringList lines = tool.lines(3);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1490 454 0"), QStringLiteral("1494 454 0"),
                                  QStringLiteral("1494 454 0")}));
    EXPECT_TRUE(program.running());
}

// Nothing is known of a companion until it answers: start-up's two messages do not wait for
// it, and the window is shown at once.
TEST(ProgramOverDBus, AHungCompanionHoldsUpNeitherStartUpNorTheNextMessage) {
    QTemporaryDir root;
    CompanionProcess tool({QStringLiteral("--hang")});
    QElapsedTimer sinceStart;
    sinceStart.start();
    Program program(root.filePath("program"), root.path(), root.filePath("data"), "COM1",
                    Program::Bus::Session);
    ASSERT_TRUE(program.line("READY")) << "the window is shown";
    const qint64 shownMs = sinceStart.elapsed();
    std::printf("window shown %lld ms after start\n", static_cast<long long>(shownMs));
    // Each message used to wait two seconds before the window was shown.
    EXPECT_LT(shownMs, 1000);
    EXPECT_EQ(tool.lines(2).size(), 2) << "start-up told the companion twice";
}

// The journal has an attempt's results as soon as their bytes are decoded, whatever the
// companion does; a kill right after loses none of them.
TEST(ProgramOverDBus, WithAHungCompanionResultsAreSafeWithinMillisecondsOfTheirBytes) {
    QTemporaryDir root;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    ASSERT_TRUE(QFile::link(pty.slavePath(), root.filePath("com1")));
    CompanionProcess tool({QStringLiteral("--hang")});
    const QString folder = root.filePath("program");
    const QString data = root.filePath("data");
    const QStringList results{"1 12,34", "2 15,67"};
    {
        Program program(folder, root.path(), data, "COM1", Program::Bus::Session);
        ASSERT_EQ(program.line("READY"), QStringLiteral("1"));
        // Firmware 4.58, two tracks; the companion hears of the settings (1490) once the
        // greeting has been read.
        ASSERT_TRUE(pty.send(QByteArray::fromHex("00250100aa")));
        ASSERT_EQ(tool.lines(3).size(), 3);
        QElapsedTimer sinceBytes;
        sinceBytes.start();
        ASSERT_TRUE(pty.send(QByteArray::fromHex("abba02012345ba05015678")));
        // Listed only once the journal has them on disk.
        ASSERT_EQ(program.list(2, 0), results);
        const qint64 listedMs = sinceBytes.elapsed();
        program.killHard();
        std::printf("results safe %lld ms after their bytes\n", static_cast<long long>(listedMs));
        EXPECT_LE(listedMs, 50);
    }
    Program again(folder, root.path(), data, "COM1");
    EXPECT_EQ(again.line("NOTE"), QString::fromUtf8("Obnoveny 2 výsledky z předchozího běhu"));
    ASSERT_TRUE(again.line("READY"));
    EXPECT_EQ(again.list(2), results);
}
