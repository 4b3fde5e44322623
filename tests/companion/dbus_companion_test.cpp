// SPDX-License-Identifier: GPL-3.0-or-later
// DBusCompanion against the built zorvat-companion, on the session bus that the test command
// provides (dbus-run-session).
#include "blocking_wait.h"
#include "companion_process.h"
#include "dbus_companion.h"
#include "qt_printers.h"
#include "qt_timer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

using namespace zorvat;

namespace {

// One message as the listener got it: its number and both parameters. The defaulted equality lets
// whole vectors of them be compared with EXPECT_EQ.
struct Received {
    int msg;
    int wParam;
    int lParam;
    bool operator==(const Received&) const = default;
};

// Lets gtest print a Received in failure messages as {msg wParam lParam} instead of raw bytes.
void PrintTo(const Received& r, std::ostream* os) {
    *os << '{' << r.msg << ' ' << r.wParam << ' ' << r.lParam << '}';
}

// Records the holds; DBusCompanion creates no timers.
class HoldRecorder final : public TimerFactory {
public:
    // Any timer request fails the test and returns null, so every test that uses this recorder
    // also checks that DBusCompanion only ever asks for holds.
    std::unique_ptr<Timer> create(int, std::function<void()>) override {
        ADD_FAILURE() << "unexpected timer";
        return nullptr;
    }
    // Keeps the current hold and appends every change, so a test can check their order. For
    // example, one send that waits gives {true, false}.
    void setHeld(bool on) override {
        held = on;
        changes.push_back(on);
    }

    bool held = false;
    std::vector<bool> changes;
};

// The fixture is its own Companion::Listener, through a private base. Each message the companion
// sends goes either to onMessage or into received.
class DBusCompanionTest : public ::testing::Test, private Companion::Listener {
protected:
    void SetUp() override {
        // Without a connected session bus, every test in this fixture fails here with the hint.
        ASSERT_TRUE(bus.isConnected()) << "needs a session bus: run under dbus-run-session";
    }

    // Our side, recording what the companion sends.
    std::unique_ptr<DBusCompanion> link(BlockingWait& wait) {
        // The subscription is stored in the fixture rather than in a local, so it outlasts this
        // call. Only one companion per test can be linked this way, because the member is
        // overwritten on each call.
        auto companion = std::make_unique<DBusCompanion>(bus, wait);
        subscription = companion->subscribe(*this);
        return companion;
    }
    // When a test sets onMessage, nothing is recorded automatically. The handlers below push into
    // received themselves when they need a record.
    void messageReceived(int msg, std::int32_t w, std::int32_t l) override {
        if (onMessage)
            onMessage(msg, w, l);
        else
            received.push_back({msg, w, l});
    }
    static bool appears(Companion& companion) {
        // qWaitFor runs the event loop while it polls, so D-Bus signals are processed. The result
        // is false if the window has not appeared within kWaitMs.
        return QTest::qWaitFor([&] { return companion.windowExists(); }, kWaitMs);
    }
    // A companion answers our first message and quits: sends wait for an answer from here on,
    // whoever takes its name next.
    static void hearAnAnswer(DBusCompanion& companion) {
        // This first companion quits after one message. Once it has answered 1494, answering()
        // stays true, so the test's next sends wait for an answer from whichever companion comes
        // next. The companion is left with no window.
        CompanionProcess first({"--exit-after", "1"});
        ASSERT_TRUE(appears(companion));
        // A window on the bus is not yet an answer: answering() is still false before the first
        // reply.
        EXPECT_FALSE(companion.answering());
        companion.send(1494, 0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return companion.answering(); }, kWaitMs));
        ASSERT_EQ(first.exitCode(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !companion.windowExists(); }, kWaitMs));
    }

    // The default session connection is shared with BlockingWait. That wait is built on real Qt
    // timers and is used by the tests that do not record holds.
    QDBusConnection bus = QDBusConnection::sessionBus();
    QtTimerFactory timers;
    BlockingWait wait{timers};
    // What a test does with a message instead of recording it.
    std::function<void(int msg, std::int32_t w, std::int32_t l)> onMessage;
    Listeners<Companion::Listener>::Subscription subscription;
    std::vector<Received> received;
};

// No window exists before the tool starts. The tool prints each message as three decimals and
// quits after the third, so the window goes away. The tool sends nothing, so received stays empty.
TEST_F(DBusCompanionTest, WindowExistsFollowsTheCompanionAndItGetsOurMessagesInOrder) {
    auto companion = link(wait);
    EXPECT_FALSE(companion->windowExists());

    CompanionProcess tool({"--exit-after", "3"});
    ASSERT_TRUE(appears(*companion));
    companion->send(1495, 1, 1000);
    companion->send(1490, -5, std::numeric_limits<std::int32_t>::max());
    // The companion is present, so sendIfPresent delivers just like send. The int32 extremes show
    // the parameters cross the bus without truncation.
    companion->sendIfPresent(1494, 0, std::numeric_limits<std::int32_t>::min());

    EXPECT_EQ(tool.lines(3),
              (QStringList{"1495 1 1000", "1490 -5 2147483647", "1494 0 -2147483648"}));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !companion->windowExists(); }, kWaitMs));
    EXPECT_TRUE(received.empty());
}

// name becomes the generated test name, args are the tool's command line, and expected lists the
// messages in the order they must arrive.
struct SendCase {
    const char* name;
    QStringList args;
    std::vector<Received> expected;
};

class CompanionSendsTest : public DBusCompanionTest,
                           public ::testing::WithParamInterface<SendCase> {};

TEST_P(CompanionSendsTest, MessagesReachOnMessageInOrder) {
    auto companion = link(wait);
    CompanionProcess tool(GetParam().args);
    const std::size_t count = GetParam().expected.size();
    // The test waits until at least the expected count has arrived, then compares the whole list.
    // Any extra message received by then fails the comparison too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() >= count; }, kWaitMs));
    EXPECT_EQ(received, GetParam().expected);
}

// A bare "--send 1494" gives zero for both parameters. "1490:7:-3" reads as msg:w:l.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionSendsTest,
    ::testing::Values(SendCase{"ParametersDefaultToZero", {"--send", "1494"}, {{1494, 0, 0}}},
                      SendCase{"SeveralWithParameters",
                               {"--send", "1490:7:-3", "--send", "1493", "--send", "1494:0:1"},
                               {{1490, 7, -3}, {1493, 0, 0}, {1494, 0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBusCompanionTest, ActualFileIsWrittenJustBeforeMessage1493) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("actual.txt"));
    auto companion = link(wait);
    std::vector<QByteArray> seen;
    onMessage = [&](int msg, std::int32_t, std::int32_t) {
        QFile file(path);
        seen.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>"));
        received.push_back({msg, 0, 0});
    };

    CompanionProcess tool({"--actual", path, "--line1", "Jan Müller", "--line2", "12,34 s",
                           "--send", "1490", "--send", "1493"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 2; }, kWaitMs));
    EXPECT_EQ(seen, (std::vector<QByteArray>{"<none>", "Jan M\xc3\xbcller\n12,34 s\n"}));
}

// The tool answers 1495 by sending 1490:2:3. That request arrives while our send of 1495 is still
// blocked, and the handler's own send of 1496 nests inside it.
TEST_F(DBusCompanionTest, RequestDuringOurSendIsHandledWithoutWaitingForTheTimeout) {
    HoldRecorder holds;
    BlockingWait holding(holds);
    auto companion = link(holding);
    // Hearing an answer first makes the send of 1495 wait, which is what lets the request arrive
    // during it.
    ASSERT_NO_FATAL_FAILURE(hearAnAnswer(*companion));
    CompanionProcess tool({"--send-on", "1495=1490:2:3"});
    ASSERT_TRUE(appears(*companion));

    bool sending = false;
    bool heldAfterNestedSend = false;
    onMessage = [&](int msg, std::int32_t w, std::int32_t l) {
        received.push_back({msg, w, l});
        EXPECT_TRUE(sending);
        // Answering from the handler nests a second send in the first one.
        companion->send(1496, 0, 0);
        heldAfterNestedSend = holds.held;
    };
    QElapsedTimer clock;
    clock.start();
    sending = true;
    companion->send(1495, 0, 0);
    sending = false;

    // Under a second shows the nested request ended the wait rather than the roughly two-second
    // give-up.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(received, (std::vector<Received>{{1490, 2, 3}}));
    EXPECT_TRUE(heldAfterNestedSend);
    // There is only one hold-and-release pair. The nested send adds no change, and the hold was
    // still on when it returned.
    EXPECT_EQ(holds.changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(tool.lines(2), (QStringList{"1495 0 0", "1496 0 0"}));
}

// The hung tool never answers. The send blocks for roughly two seconds, which the test accepts as
// 1500 to 4000 ms. Meanwhile a 10 ms timer from the same factory as the wait must not fire.
TEST_F(DBusCompanionTest, HungCompanionIsGivenUpAfterAboutTwoSecondsWithTimersHeld) {
    auto companion = link(wait);
    ASSERT_NO_FATAL_FAILURE(hearAnAnswer(*companion));
    CompanionProcess tool({"--hang"});
    ASSERT_TRUE(appears(*companion));
    int fired = 0;
    // This timer comes from the same QtTimerFactory that the BlockingWait holds, so the hold
    // applies to it.
    const auto timer = timers.create(10, [&] { ++fired; });
    timer->setEnabled(true);

    QElapsedTimer clock;
    clock.start();
    companion->send(1495, 0, 0);
    const qint64 waited = clock.elapsed();

    EXPECT_GE(waited, 1500);
    EXPECT_LE(waited, 4000);
    EXPECT_EQ(fired, 0) << "held during the wait, and not run inside the sender";
    // Running the event loop once after release lets the timer that came due during the wait fire.
    QCoreApplication::processEvents();
    EXPECT_GE(fired, 1) << "came due during the wait: runs after release";
    EXPECT_EQ(tool.lines(1), QStringList{"1495 0 0"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, kWaitMs)) << "runs on afterwards";
}

// One send that ran out of time is enough: the next ones go out without waiting, in order
// behind it, until the companion answers one of them.
TEST_F(DBusCompanionTest, AfterATimeOutSendsDoNotWaitUntilTheCompanionAnswersAgain) {
    // The recorder counts holds, so the test can tell which sends waited for an answer.
    HoldRecorder holds;
    BlockingWait holding(holds);
    auto companion = link(holding);
    ASSERT_NO_FATAL_FAILURE(hearAnAnswer(*companion));
    {
        CompanionProcess hung({"--hang"});
        ASSERT_TRUE(appears(*companion));
        // This send times out against the hung tool, and answering() turns false.
        companion->send(1495, 0, 0);
        EXPECT_FALSE(companion->answering());
        QElapsedTimer clock;
        clock.start();
        // Each row gets distinct parameters, so the order can be checked in the tool's output.
        for (int row = 1; row <= 3; ++row)
            companion->send(1495, row, row * 100);
        // Under 500 ms for three sends shows that none of them waited the roughly two seconds.
        EXPECT_LT(clock.elapsed(), 500);
        EXPECT_EQ(holds.changes, (std::vector<bool>{true, false})) << "only the first waited";
        // A companion that is only slow still gets them all, in order.
        EXPECT_EQ(hung.lines(4),
                  (QStringList{"1495 0 0", "1495 1 100", "1495 2 200", "1495 3 300"}));
    }
    // Leaving the scope destroys the hung tool, and its name leaves the bus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !companion->windowExists(); }, kWaitMs));

    // The new tool starts with no arguments. It answers and keeps running, so it prints both
    // messages.
    CompanionProcess back({});
    ASSERT_TRUE(appears(*companion));
    companion->send(1491, 6, 12345);
    EXPECT_EQ(holds.changes.size(), 2u) << "not waited for: it asks whether the companion is back";
    ASSERT_TRUE(QTest::qWaitFor([&] { return companion->answering(); }, kWaitMs));
    // Now that the companion answers again, this send waits once more and adds a second
    // hold-and-release pair.
    companion->send(1492, 2, 13000);
    EXPECT_EQ(holds.changes, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(back.lines(2), (QStringList{"1491 6 12345", "1492 2 13000"}));
}

// A second DBusCompanion on its own connection finds the name already taken. It reports no window
// and sends nothing, and the first companion keeps the name.
TEST_F(DBusCompanionTest, SecondInstanceStaysDownAndLeavesTheNameToTheFirst) {
    auto first = link(wait);
    CompanionProcess tool({});
    ASSERT_TRUE(appears(*first));
    const QString name = QStringLiteral("second");
    {
        HoldRecorder holds;
        BlockingWait holding(holds);
        // connectToBus under a fresh connection name gives a connection separate from the
        // fixture's bus. It is closed only after the second companion is destroyed.
        DBusCompanion second(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name),
                             holding);
        EXPECT_FALSE(second.windowExists());
        second.send(1490, 0, 0);
        // No hold means the send did not wait for an answer.
        EXPECT_TRUE(holds.changes.empty());
    }
    QDBusConnection::disconnectFromBus(name);
    // The name is still registered on the bus after the second companion is gone.
    EXPECT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.zorvat.TfrmCas")).value());
    // Nothing of the second's came through before the first's message.
    first->send(1495, 0, 0);
    EXPECT_EQ(tool.lines(1), QStringList{"1495 0 0"});
}

// A connection looked up by an unused name is not connected. With it the companion must report no
// window, deliver nothing to a listener and hold no timers.
TEST(DBusCompanionWithoutBus, StaysDownQuietly) {
    const QDBusConnection none(QStringLiteral("none"));
    ASSERT_FALSE(none.isConnected());
    HoldRecorder holds;
    BlockingWait holding(holds);
    DBusCompanion companion(none, holding);
    struct Refuser final : Companion::Listener {
        void messageReceived(int, std::int32_t, std::int32_t) override { ADD_FAILURE(); }
    } refuser;
    const auto subscription = companion.subscribe(refuser);

    EXPECT_FALSE(companion.windowExists());
    companion.send(1495, 1, 1000);
    companion.sendIfPresent(1495, 1, 1000);
    EXPECT_TRUE(holds.changes.empty()) << "nothing was sent";
}

// Each bad argument list must make the tool exit with code 2, write nothing to stdout and write
// something to stderr.
TEST(CompanionTool, RejectsBadArgumentsWithoutTouchingTheBus) {
    const QStringList cases[] = {
        {"--send"},
        {"--send", "x"},
        {"--send", "1490:1"},
        {"--send-on", "1495"},
        {"--send-on", "1495=x"},
        {"--actual", "f", "one"},
        {"--line1", "Jan"},
        {"--exit-after", "0"},
        {"--timeout", "soon"},
        {"--bogus"},
    };
    for (const QStringList& args : cases) {
        // SCOPED_TRACE labels each failure with the argument list that caused it.
        SCOPED_TRACE(args.join(u' ').toStdString());
        QProcess process;
        process.start(QStringLiteral(ZORVAT_COMPANION), args);
        ASSERT_TRUE(process.waitForFinished(kWaitMs));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(process.readAllStandardError().isEmpty());
    }
}

} // namespace
