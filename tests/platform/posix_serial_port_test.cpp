// SPDX-License-Identifier: GPL-3.0-or-later
#include "posix_serial_port.h"
#include "pseudo_terminal.h"
#include "scoped_env.h"
#include "system_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace zorvat {
namespace {

// Runs the event loop until done() holds or timeoutMs passes; sleeps while idle.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    // The 5 ms timer wakes processEvents even when nothing else happens, so done() and the
    // deadline are checked again; without it, WaitForMoreEvents could block until some unrelated
    // event arrives.
    QTimer tick;
    tick.start(5);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

qint64 processCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // CPU time of all the process's threads; for example tv_sec 2 and tv_nsec 350000000 give 2350
    // ms.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A child process that holds the device until told to let go.
class Holder {
public:
    // how: "open" for a plain open, "flock" for an open with a flock.
    Holder(const QString& device, const char* how) {
        int toParent[2];
        int toChild[2];
        // If a pipe cannot be made, pid_ stays -1 and holding_ stays false, so holding() reports
        // false and release() does nothing.
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            // O_NOCTTY keeps the pseudo-terminal from becoming the child's controlling terminal.
            const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
            // Held means the open succeeded and, for "flock", an exclusive lock was also taken on
            // that descriptor.
            const bool held = fd >= 0 && (std::string(how) != "flock" || ::flock(fd, LOCK_EX) == 0);
            const char ok = held ? '1' : '0';
            char done = 0;
            // The read blocks until the parent closes its end of the pipe and returns 0; the child
            // then exits, and the device closes with it.
            if (::write(toParent[1], &ok, 1) != 1 || ::read(toChild[0], &done, 1) < 0)
                ::_exit(2);
            ::_exit(0);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        toChild_ = toChild[1];
        char ok = 0;
        // If the child dies before it reports, the read returns 0 and the holder counts as not
        // holding.
        holding_ = ::read(toParent[0], &ok, 1) == 1 && ok == '1';
        ::close(toParent[0]);
    }
    ~Holder() { release(); }
    bool holding() const { return holding_; }
    // Closing the pipe tells the child to exit, and waitpid waits for that, so the device is
    // closed when release() returns; the test opens it right afterwards. Setting pid_ to -1 makes
    // the destructor's second call a no-op.
    void release() {
        if (pid_ <= 0)
            return;
        ::close(toChild_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    bool holding_ = false;
};

// COM3 and COM4 are links to the same pseudo-terminal, COM5 is a link to nothing.
class PosixSerialPortTest : public ::testing::Test, private SerialPort::Listener {
protected:
    // com5 links to a file that is never created, so it is a dangling link; the tests open these
    // links as COM3, COM4 and COM5.
    void SetUp() override {
        ASSERT_TRUE(pty_.isValid());
        ASSERT_TRUE(ports_.isValid());
        ASSERT_TRUE(QFile::link(pty_.slavePath(), ports_.filePath("com3")));
        ASSERT_TRUE(QFile::link(pty_.slavePath(), ports_.filePath("com4")));
        ASSERT_TRUE(QFile::link(ports_.filePath("gone"), ports_.filePath("com5")));
    }

    // Collects what the port hands over, as the main window does.
    void collect(PosixSerialPort& port) {
        port_ = &port;
        // The subscription is kept in the fixture, so notices keep coming until the fixture is
        // destroyed.
        subscription_ = port.subscribe(*this);
    }
    void bytesArrived() override {
        // Takes everything that is waiting on each notice, so got_ holds every byte in the order
        // it was received.
        for (const StampedByte& b : port_->takeReceived())
            got_.push_back(b);
    }
    void linkLost(const QString& reason) override { lost_ << reason; }

    PosixSerialPort* port_ = nullptr;
    Listeners<SerialPort::Listener>::Subscription subscription_;

    PseudoTerminal pty_;
    QTemporaryDir ports_;
    // Declared after ports_, so the directory exists and its path is valid when the variable is
    // set.
    ScopedEnv env_{"ZORVAT_PORTS", ports_.path().toLocal8Bit()};
    std::vector<StampedByte> got_;
    QStringList lost_;
};

TEST_F(PosixSerialPortTest, HandsOverBytesInOrderStampedWhenTheyArrived) {
    PosixSerialPort port;
    collect(port);
    ASSERT_TRUE(port.open("COM3"));
    port.configure();
    // A pseudo-terminal has no RTS or DTR; refusing them must not close the line.
    port.setRts(true);
    port.setDtr(true);
    ASSERT_TRUE(port.isOpen());

    const qint64 sent = steadyNowMs();
    ASSERT_TRUE(pty_.send(QByteArray("\x01\xA5", 2)));
    // The user-interface thread is busy; the reader stamps the bytes all the same.
    QThread::msleep(300);
    const qint64 secondSent = steadyNowMs();
    ASSERT_TRUE(pty_.send(QByteArray("\xFF", 1)));
    ASSERT_TRUE(pumpUntil([&] { return got_.size() == 3; }, 2000));
    EXPECT_EQ(got_[0].value, 0x01);
    EXPECT_EQ(got_[1].value, 0xA5);
    EXPECT_EQ(got_[2].value, 0xFF);
    EXPECT_LE(got_[0].monotonicMs - sent, 20);
    EXPECT_GE(got_[0].monotonicMs, sent);
    EXPECT_GE(got_[2].monotonicMs, secondSent);
    EXPECT_LE(got_[2].monotonicMs - secondSent, 20);
    // Wall-clock stamp of a byte that arrived about 300 ms ago, allowed 200 ms either way.
    EXPECT_NEAR(double(got_[0].wallMs), double(QDateTime::currentMSecsSinceEpoch() - 300), 200);
    // The listener has already taken every byte, so nothing is left waiting.
    EXPECT_TRUE(port.takeReceived().empty());
    EXPECT_TRUE(lost_.isEmpty());
}

// What waited in the line before an open (a killed run's leftovers, a device that was already
// talking) is not the device's answer to this opening; what comes afterwards is.
TEST_F(PosixSerialPortTest, BytesWaitingBeforeAnOpenOrAReopenAreDropped) {
    // Raw mode on the master passes the five bytes unchanged, including 0x00, so exactly five
    // bytes wait at the slave.
    termios raw{};
    ASSERT_EQ(::tcgetattr(pty_.master(), &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(pty_.master(), TCSANOW, &raw), 0);
    const std::function<bool(PosixSerialPort&)> openings[] = {
        [](PosixSerialPort& p) { return p.open("COM3"); },
        [](PosixSerialPort& p) { return p.reopen(); },
    };
    PosixSerialPort port;
    collect(port);
    // Opened and closed once, so that reopen() has a port name to use.
    ASSERT_TRUE(port.open("COM3"));
    port.close();
    for (const auto& opening : openings) {
        got_.clear();
        ASSERT_TRUE(pty_.send(QByteArray("\x00\x25\x01\x00\xAA", 5)));
        // Written while nobody had the port open: they wait in its input queue.
        int waiting = 0;
        // Polls the slave's input queue through a separate non-blocking open until all five bytes
        // are waiting, so the opening below really meets bytes that are already queued.
        ASSERT_TRUE(pumpUntil(
            [&] {
                const int fd = ::open(pty_.slavePath().toLocal8Bit().constData(),
                                      O_RDONLY | O_NOCTTY | O_NONBLOCK);
                ::ioctl(fd, FIONREAD, &waiting);
                ::close(fd);
                return waiting == 5;
            },
            2000));
        ASSERT_TRUE(opening(port));
        port.configure();
        ASSERT_TRUE(pty_.send(QByteArray("\xAB", 1)));
        ASSERT_TRUE(pumpUntil([&] { return !got_.empty(); }, 2000));
        // Pumps another 50 ms so that any old bytes delivered late would show up in the count.
        pumpUntil([] { return false; }, 50);
        ASSERT_EQ(got_.size(), 1u);
        EXPECT_EQ(got_[0].value, 0xAB);
        port.close();
    }
}

// A line faster than the window takes its bytes: the newest SerialPort::kMaxWaiting wait, the
// older ones are dropped and counted.
TEST_F(PosixSerialPortTest, AFloodWaitsBoundedAndTheDroppedAreCounted) {
    PosixSerialPort port;
    ASSERT_TRUE(port.open("COM3"));
    port.configure();
    constexpr int kSent = 10000;
    QByteArray flood;
    // Byte i has the value i % 251, so the first and last bytes kept show exactly which part of
    // the flood survived.
    for (int i = 0; i < kSent; ++i)
        flood.append(char(i % 251));
    // Nobody takes them; the reader thread reads on.
    ASSERT_TRUE(pty_.send(flood));
    std::size_t dropped = 0;
    ASSERT_TRUE(pumpUntil(
        [&] {
            // takeDropped() hands over the count and resets it, as its 0 at the end shows, so the
            // counts are added up here.
            dropped += port.takeDropped();
            return dropped >= kSent - SerialPort::kMaxWaiting;
        },
        5000));
    EXPECT_EQ(dropped, kSent - SerialPort::kMaxWaiting);
    const std::vector<StampedByte> kept = port.takeReceived();
    ASSERT_EQ(kept.size(), SerialPort::kMaxWaiting);
    EXPECT_EQ(kept.front().value, (kSent - SerialPort::kMaxWaiting) % 251);
    EXPECT_EQ(kept.back().value, (kSent - 1) % 251);
    EXPECT_EQ(port.takeDropped(), 0u);
}

TEST_F(PosixSerialPortTest, ConfigureSets9600EightNoneOneWithoutFlowControl) {
    PosixSerialPort port;
    ASSERT_TRUE(port.open("COM3"));
    // Someone else left the line at 1200 7E2 with hardware flow control.
    termios other{};
    ASSERT_EQ(::tcgetattr(pty_.master(), &other), 0);
    ::cfsetispeed(&other, B1200);
    ::cfsetospeed(&other, B1200);
    // Seven data bits, parity, two stop bits and RTS/CTS: every one of them must be undone by
    // configure().
    other.c_cflag = (other.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    other.c_iflag |= IXON | IXOFF;
    ASSERT_EQ(::tcsetattr(pty_.master(), TCSANOW, &other), 0);

    port.configure();
    EXPECT_TRUE(port.isOpen());
    termios line{};
    ASSERT_EQ(::tcgetattr(pty_.master(), &line), 0);
    EXPECT_EQ(::cfgetispeed(&line), speed_t(B9600));
    EXPECT_EQ(::cfgetospeed(&line), speed_t(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    // Eight data bits, no parity and one stop bit make 8N1; hardware flow control must also be
    // off.
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), tcflag_t(0));
}

TEST_F(PosixSerialPortTest, PortHeldInThisProcessIsRefusedByAnyName) {
    PosixSerialPort first;
    PosixSerialPort second;
    ASSERT_TRUE(first.open("COM3"));
    EXPECT_FALSE(second.open("COM3"));
    // Another link to the same device is the same port.
    EXPECT_FALSE(second.open("COM4"));
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(first.isOpen());
    first.close();
    // Once the first port closes, the same device opens under the other name.
    EXPECT_TRUE(second.open("COM4"));
}

TEST_F(PosixSerialPortTest, PortHeldByAnotherProcessIsRefusedHoweverItIsHeld) {
    for (const char* how : {"open", "flock"}) {
        Holder holder(pty_.slavePath(), how);
        ASSERT_TRUE(holder.holding()) << how;
        PosixSerialPort port;
        EXPECT_FALSE(port.open("COM3")) << how;
        holder.release();
        // release() has reaped the child, so the device is already closed here.
        EXPECT_TRUE(port.open("COM3")) << how << ": free once the other process lets go";
    }
}

TEST_F(PosixSerialPortTest, AnotherProgramsLockFileIsLeftAlone) {
    // A lock file in the old convention, by a program long gone; it is not ours to judge.
    const QString name = QFileInfo(pty_.slavePath()).fileName();
    QStringList lockFiles;
    // Tries both directories; the test needs at least one of them to be writable.
    for (const QString& dir : {QStringLiteral("/var/lock"), QDir::tempPath()}) {
        QFile lock(dir + "/LCK.." + name);
        if (lock.open(QIODevice::WriteOnly)) {
            lock.write("     99999\n");
            lock.close();
            lockFiles << lock.fileName();
        }
    }
    ASSERT_FALSE(lockFiles.isEmpty());
    {
        PosixSerialPort port;
        EXPECT_TRUE(port.open("COM3"));
        port.close();
    }
    for (const QString& file : lockFiles) {
        // Opening and closing the port must leave the other program's lock file in place; the test
        // then removes it itself.
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        QFile::remove(file);
    }
}

TEST_F(PosixSerialPortTest, MissingOrUnknownPortFails) {
    PosixSerialPort port;
    // COM5 is a dangling link, and the other names have no link in the directory.
    for (const char* name : {"COM5", "COM0", "COM11", "foo"}) {
        EXPECT_FALSE(port.open(name)) << name;
        EXPECT_FALSE(port.isOpen()) << name;
    }
    EXPECT_TRUE(port.takeReceived().empty());
    // Close, configure and RTS are called on a port that never opened, and must not fail.
    port.close();
    port.configure();
    port.setRts(true);
}

TEST_F(PosixSerialPortTest, HangUpIsReportedOnceWithoutSpinningAndANewDeviceOpens) {
    PosixSerialPort port;
    collect(port);
    ASSERT_TRUE(port.open("COM3"));
    port.configure();
    ASSERT_TRUE(pty_.send("ab"));
    ASSERT_TRUE(pumpUntil([&] { return got_.size() == 2; }, 2000));

    // Closing the master hangs up the line, as unplugging an adapter does.
    pty_.closeMaster();
    ASSERT_TRUE(pumpUntil([&] { return !lost_.isEmpty(); }, 2000));
    EXPECT_FALSE(port.isOpen());
    QElapsedTimer wall;
    wall.start();
    const qint64 cpuBefore = processCpuMs();
    pumpUntil([] { return false; }, 300);
    // Over 300 ms of pumping the process may use less than a tenth of that time on the CPU, so the
    // reader must not be looping on repeated hang-up errors.
    EXPECT_LT(processCpuMs() - cpuBefore, wall.elapsed() / 10) << "no error storm";
    EXPECT_EQ(lost_.size(), 1);

    // The adapter comes back under the same name.
    PseudoTerminal replugged;
    ASSERT_TRUE(QFile::remove(ports_.filePath("com3")));
    // The same name now points to a new device; the earlier hang-up must not stop it from opening.
    ASSERT_TRUE(QFile::link(replugged.slavePath(), ports_.filePath("com3")));
    ASSERT_TRUE(port.open("COM3"));
    port.configure();
    ASSERT_TRUE(replugged.send("c"));
    // The count is three because the two bytes from before the hang-up are still in got_.
    ASSERT_TRUE(pumpUntil([&] { return got_.size() == 3; }, 2000));
    EXPECT_EQ(got_[2].value, 'c');
}

TEST_F(PosixSerialPortTest, CloseDropsWhatWasNotTakenAndIsQuiet) {
    PosixSerialPort port;
    struct Counter final : SerialPort::Listener {
        int notices = 0;
        void bytesArrived() override { ++notices; }
        void linkLost(const QString&) override {}
    } counter;
    const auto subscription = port.subscribe(counter);
    // The counter is only notified; it never takes the bytes, so they are still waiting when the
    // port closes.
    int& notices = counter.notices;
    ASSERT_TRUE(port.open("COM3"));
    port.configure();
    ASSERT_TRUE(pty_.send("xyz"));
    ASSERT_TRUE(pumpUntil([&] { return notices > 0; }, 2000));
    port.close();
    // The bytes that were never taken are discarded by close().
    EXPECT_TRUE(port.takeReceived().empty());
    ASSERT_TRUE(port.open("COM3")) << "reopening after a close";
    port.close();
    // A second close on a port that is already closed is exercised as well.
    port.close();
}

} // namespace
} // namespace zorvat
