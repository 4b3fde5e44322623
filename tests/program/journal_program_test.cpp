// SPDX-License-Identifier: GPL-3.0-or-later
// The real program over a pseudo-terminal with its journal: killed mid-competition and
// started again, closed cleanly, and a recorded competition played back through the simulator.
#include "driven_program.h"
#include "pseudo_terminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {

constexpr int kWaitMs = kProgramWaitMs;

class JournalProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.isValid());
        ASSERT_TRUE(QFile::link(pty_.slavePath(), ports() + "/com1"));
    }
    QString ports() const { return root_.path(); }
    QString data() const { return root_.filePath("data"); }
    QString folder() const { return root_.filePath("program"); }

    // Firmware 4.58, two tracks: the greeting with a reset, then two attempts.
    void playCompetition() {
        ASSERT_TRUE(pty_.send(QByteArray::fromHex("00250100aa")));
        QThread::msleep(300);
        ASSERT_TRUE(pty_.send(QByteArray::fromHex("abba02012345ba05015678")));
        QThread::msleep(200);
        ASSERT_TRUE(pty_.send(QByteArray::fromHex("aaabba02020000ba05021111")));
    }

    QTemporaryDir root_;
    PseudoTerminal pty_;
};

// Whether the journal holds the device's settings yet (they are written a second after they
// change); asked until it does or the wait runs out.
bool deviceSettingsKept(const QString& data) {
    QElapsedTimer clock;
    clock.start();
    const QByteArray path = QDir(data).filePath(QStringLiteral("journal.sqlite")).toUtf8();
    do {
        sqlite3* db = nullptr;
        sqlite3_stmt* row = nullptr;
        bool kept = false;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT 1 FROM session_settings WHERE key = 'Device/nast'", -1,
                               &row, nullptr) == SQLITE_OK)
            kept = sqlite3_step(row) == SQLITE_ROW;
        sqlite3_finalize(row);
        sqlite3_close(db);
        if (kept)
            return true;
        QThread::msleep(50);
    } while (!clock.hasExpired(kWaitMs));
    return false;
}

const QStringList kCompetition{"1 12,34", "2 15,67", "1 20,00", "2 21,11"};

TEST_F(JournalProgram, KilledProgramGetsItsListBackAndACleanCloseStartsEmpty) {
    {
        Program first(folder(), ports(), data(), "COM1");
        ASSERT_EQ(first.line("READY"), QStringLiteral("1"));
        playCompetition();
        ASSERT_EQ(first.list(4), kCompetition);
        first.killHard();
    }
    {
        Program second(folder(), ports(), data(), "COM1");
        EXPECT_EQ(second.line("NOTE"), QString::fromUtf8("Obnoveny 4 výsledky z předchozího běhu"));
        ASSERT_TRUE(second.line("READY"));
        EXPECT_EQ(second.list(4), kCompetition);
        // Killed again at once: the restored list is this run's and comes back once more.
        second.killHard();
    }
    {
        Program third(folder(), ports(), data(), "COM1");
        ASSERT_TRUE(third.line("READY"));
        EXPECT_EQ(third.list(4), kCompetition);
        ASSERT_TRUE(third.closeCleanly());
    }
    Program fourth(folder(), ports(), data(), "COM1");
    EXPECT_EQ(fourth.line("NOTE"), QString());
    ASSERT_TRUE(fourth.line("READY"));
    EXPECT_EQ(fourth.list(0), QStringList());
}

// Killed mid-attempt with the device still on: the restarted program carries on without a
// greeting, and the attempt's final times are listed.
TEST_F(JournalProgram, AttemptRunningAtAKillIsListedByTheRestartedProgram) {
    {
        Program first(folder(), ports(), data(), "COM1");
        ASSERT_EQ(first.line("READY"), QStringLiteral("1"));
        ASSERT_TRUE(pty_.send(QByteArray::fromHex("00250100aa")));
        ASSERT_TRUE(deviceSettingsKept(data()));
        ASSERT_TRUE(pty_.send(QByteArray::fromHex("ab")));
        first.killHard();
    }
    Program second(folder(), ports(), data(), "COM1");
    // Decoding from the pick on, no greeting awaited.
    ASSERT_EQ(second.line("READY"), QStringLiteral("0"));
    ASSERT_TRUE(pty_.send(QByteArray::fromHex("ba02012345ba05015678")));
    EXPECT_EQ(second.list(2), (QStringList{"1 12,34", "2 15,67"}));
}

TEST_F(JournalProgram, RecordedStreamPlayedBackThroughTheSimulatorGivesTheSameList) {
    {
        Program first(folder(), ports(), data(), "COM1");
        ASSERT_TRUE(first.line("READY"));
        playCompetition();
        ASSERT_EQ(first.list(4), kCompetition);
        ASSERT_TRUE(first.closeCleanly());
    }
    QProcess tool;
    tool.start(QStringLiteral(ZORVAT_JOURNAL), {"--data", data(), "stream", "1"});
    ASSERT_TRUE(tool.waitForFinished(kWaitMs));
    ASSERT_EQ(tool.exitCode(), 0);
    const QByteArray script = tool.readAllStandardOutput();
    QFile file(root_.filePath("competition.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();

    // A new program with a journal of its own, on the simulator's port.
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(ZORVAT_SIM), {"--firmware", "458", "--mode", "52", "--link",
                                           ports() + "/com2", "--script", file.fileName()});
    ASSERT_TRUE(sim.waitForReadyRead(kWaitMs)) << "the simulator makes its port";
    Program replayed(root_.filePath("replayed"), ports(), root_.filePath("data2"), "COM2");
    ASSERT_TRUE(replayed.line("READY"));
    EXPECT_EQ(replayed.list(4), kCompetition);
    sim.terminate();
    sim.waitForFinished(kWaitMs);
}

} // namespace
