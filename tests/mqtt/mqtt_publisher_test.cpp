// SPDX-License-Identifier: GPL-3.0-or-later
// The publisher against a real mosquitto on loopback ports of the test's own.
#include "feed.h"
#include "local_broker.h"
#include "mqtt_publisher.h"
#include "virtual_time.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

namespace zorvat {
namespace {

const QDateTime kStart(QDate(2026, 6, 13), QTime(10, 0), Qt::UTC);

// Text that is not a JSON object, or is empty, parses to a null document whose object() is empty,
// so every lookup below yields an empty value instead of failing.
QJsonObject json(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// The team a board message shows; nothing when there is no message.
QString team(const std::optional<QByteArray>& boardMessage) {
    // value_or("") turns a missing message into empty text, which gives an empty team, so a
    // comparison with a name fails cleanly rather than throwing.
    return json(boardMessage.value_or("")).value("board").toObject().value("team").toString();
}

// The "text" field of each entry under "results", in the order the message lists them; empty when
// there is no message or no such array.
QStringList texts(const std::optional<QByteArray>& resultsMessage) {
    QStringList t;
    for (const QJsonValue r : json(resultsMessage.value_or("")).value("results").toArray())
        t << r.toObject().value("text").toString();
    return t;
}

// Only the text matters to these tests; the other two members are left as nullopt and false.
ResultEntry entry(const char* text) {
    return {QString::fromUtf8(text), std::nullopt, false};
}

// Polls the publisher's state until it is in phase, or five seconds pass.
BrokerState awaitPhase(const MqttPublisher& p, BrokerPhase phase) {
    // Returns the last state it read even when the phase never came, so a caller's check on .phase
    // fails and shows the phase actually reached.
    QElapsedTimer waited;
    waited.start();
    BrokerState s = p.state();
    while (s.phase != phase && !waited.hasExpired(5000)) {
        QThread::msleep(10);
        s = p.state();
    }
    return s;
}

// The publisher is a sink of the feed for the whole test, so every board or results change reaches
// it, including changes made before start().
class MqttPublisherTest : public ::testing::Test {
protected:
    void SetUp() override { feed.addSink(publisher); }
    // Detached before the members are destroyed, so the feed never calls into a publisher that is
    // going away.
    void TearDown() override { feed.removeSink(publisher); }

    // A plain, unauthenticated connection under prefix test/a, so the topics are test/a/board,
    // test/a/results, test/a/status and test/a/events.
    BrokerSetup setupFor(const LocalBroker& b) const {
        BrokerSetup s;
        s.on = true;
        s.host = QStringLiteral("127.0.0.1");
        s.port = b.port();
        s.prefix = QStringLiteral("test/a");
        return s;
    }
    void showTeam(const char* name) {
        BoardContent b;
        b.team = QString::fromUtf8(name);
        feed.boardChanged(b);
    }

    // Declared before feed, because feed is built from it and members are constructed and
    // destroyed in declaration order.
    VirtualTime time{kStart};
    Feed feed{time};
    MqttPublisher publisher;
};

// The URL table covers default ports (1883 plain, 8883 with mqtts), a scheme in capitals, a
// percent-escaped password ("p%40ss" becomes "p@ss"), slashes trimmed off the prefix, and a user
// without a password.
TEST(BrokerUrl, ReadsHostPortLoginTlsAndPrefix) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        bool tls;
        const char* user;
        const char* password;
        const char* prefix;
    };
    const Case cases[] = {
        {"mqtt://broker.example", "broker.example", 1883, false, "", "", ""},
        {"mqtt://10.0.0.5:1884", "10.0.0.5", 1884, false, "", "", ""},
        {"mqtts://broker.example", "broker.example", 8883, true, "", "", ""},
        {"MQTTS://u:p%40ss@h:9000/liga/kolo-3/", "h", 9000, true, "u", "p@ss", "liga/kolo-3"},
        {"mqtt://jen-jmeno@h", "h", 1883, false, "jen-jmeno", "", ""},
    };
    for (const Case& c : cases) {
        const auto parsed = brokerFromUrl(QString::fromUtf8(c.url));
        ASSERT_TRUE(std::holds_alternative<BrokerSetup>(parsed)) << c.url;
        const BrokerSetup& s = std::get<BrokerSetup>(parsed);
        EXPECT_TRUE(s.on);
        EXPECT_EQ(s.host, QString::fromUtf8(c.host)) << c.url;
        EXPECT_EQ(s.port, c.port) << c.url;
        EXPECT_EQ(s.tls, c.tls) << c.url;
        EXPECT_EQ(s.user, QString::fromUtf8(c.user)) << c.url;
        EXPECT_EQ(s.password, QString::fromUtf8(c.password)) << c.url;
        EXPECT_EQ(s.prefix, QString::fromUtf8(c.prefix)) << c.url;
    }
    // Each of these must give the QString alternative: empty text, another scheme, no host, port 0
    // or above 65535, a wildcard in the prefix, or no scheme at all.
    for (const char* bad : {"", "http://h:1883", "mqtt://", "mqtt://h:0", "mqtt://h:99999",
                            "mqtt://h/a/+/b", "mqtt://h/a/#", "h:1883"})
        EXPECT_TRUE(std::holds_alternative<QString>(brokerFromUrl(QString::fromUtf8(bad)))) << bad;
}

TEST(BrokerUrl, ThePrefixFallsBackToTheComputersName) {
    BrokerSetup s;
    EXPECT_TRUE(topicPrefix(s).startsWith(QStringLiteral("zorvat/")));
    // "zorvat/" alone is seven characters, so this demands something after it.
    EXPECT_GT(topicPrefix(s).size(), 7);
    EXPECT_TRUE(usablePrefix(topicPrefix(s)));
    // Leading and trailing slashes are trimmed; a prefix with a wildcard is unusable and falls
    // back to the default.
    s.prefix = QStringLiteral("/liga/");
    EXPECT_EQ(topicPrefix(s), QStringLiteral("liga"));
    s.prefix = QStringLiteral("liga/#");
    EXPECT_EQ(topicPrefix(s), defaultTopicPrefix());
}

TEST_F(MqttPublisherTest, ALateSubscriberGetsTheRetainedStateAtOnceAndNoEvents) {
    LocalBroker broker;
    ASSERT_TRUE(broker.start());
    // Shown before start(), so the first publish after connecting must already carry it.
    showTeam("SDH Zorvatice");
    publisher.start(setupFor(broker));
    EXPECT_EQ(awaitPhase(publisher, BrokerPhase::Connected).phase, BrokerPhase::Connected);
    feed.resultsAdded({entry("1 12,34"), entry("2 15,67")});
    showTeam("SDH Horní Zorvatice");
    {
        // Once the last change is at the broker, the late subscriber comes.
        TopicWatcher early(broker.port(), "test/a/board");
        ASSERT_TRUE(early.ready());
        ASSERT_TRUE(early.latest("test/a/board", 5000, [](const QByteArray& m) {
            return team(m) == QStringLiteral("SDH Horní Zorvatice");
        }));
    }

    // Subscribes to the whole prefix after everything was published, so it can only get retained
    // messages.
    TopicWatcher late(broker.port(), "test/a/#");
    ASSERT_TRUE(late.ready());
    const auto board = late.latest("test/a/board");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(json(*board)["type"].toString(), QStringLiteral("board"));
    // The virtual clock never moves, so serverMs is exactly the start time in milliseconds.
    EXPECT_EQ(json(*board)["serverMs"].toInteger(), kStart.toMSecsSinceEpoch());
    EXPECT_EQ(late.latest("test/a/board"), boardMessage(feed.board(), kStart.toMSecsSinceEpoch()));
    const auto results = late.latest("test/a/results");
    ASSERT_TRUE(results.has_value());
    EXPECT_EQ(texts(*results), (QStringList{"1 12,34", "2 15,67"}));
    EXPECT_EQ(late.latest("test/a/status"), QByteArray("online"));
    // Events are sent without the retain flag, so a late subscriber must never see one.
    for (const TopicWatcher::Message& m : late.messages()) {
        EXPECT_TRUE(m.retained) << m.topic;
        EXPECT_NE(m.topic, "test/a/events");
    }
}

TEST_F(MqttPublisherTest, EveryChangeGoesOutOnEventsInOrderNotRetained) {
    LocalBroker broker;
    ASSERT_TRUE(broker.start());
    publisher.start(setupFor(broker));
    ASSERT_EQ(awaitPhase(publisher, BrokerPhase::Connected).phase, BrokerPhase::Connected);
    // Subscribed before any change, so it receives events live and in publishing order.
    TopicWatcher early(broker.port(), "test/a/events");
    ASSERT_TRUE(early.ready());
    showTeam("A");
    feed.resultsAdded({entry("1 20,00")});
    showTeam("B");
    // Waits for the last change, B, before checking the whole sequence.
    ASSERT_TRUE(early.latest("test/a/events", 5000,
                             [](const QByteArray& m) { return team(m) == QStringLiteral("B"); }));
    QStringList seen;
    for (const TopicWatcher::Message& m : early.messages()) {
        EXPECT_FALSE(m.retained);
        const QJsonObject o = json(m.payload);
        // Labels each event as type:content, for example "board:A" or "results:1 20,00", so the
        // order and the contents are checked together.
        seen << o["type"].toString() + ':' +
                    (o["type"] == QStringLiteral("board") ? team(m.payload)
                                                          : texts(m.payload).join('|'));
    }
    EXPECT_EQ(seen, (QStringList{"board:A", "results:1 20,00", "board:B"}));
}

TEST_F(MqttPublisherTest, RefusedLoginsAreShownAndRetriedWithGrowingPauses) {
    LocalBroker broker(std::map<QString, QString>{{"casomira", "tajne"}});
    ASSERT_TRUE(broker.start());
    struct Case {
        const char* user;
        const char* password;
    };
    // No login, a wrong password and an unknown user must all be refused in the same way.
    for (const Case c : {Case{"", ""}, Case{"casomira", "spatne"}, Case{"nikdo", "tajne"}}) {
        BrokerSetup s = setupFor(broker);
        s.user = QString::fromUtf8(c.user);
        s.password = QString::fromUtf8(c.password);
        // Each start() begins afresh, which is why every case expects the first pause to be 200 ms
        // again.
        publisher.start(s);
        BrokerState st = awaitPhase(publisher, BrokerPhase::Retrying);
        EXPECT_EQ(st.problem, QStringLiteral("Broker odmítl jméno nebo heslo.")) << c.user;
        // It keeps trying, each pause longer than the one before, up to a bound.
        QElapsedTimer waited;
        waited.start();
        // Records each distinct pause seen while retrying; polling every 5 ms is far shorter than
        // the shortest pause of 200 ms, so no step is missed. The doubling must reach 800 within
        // 10 s.
        std::vector<int> pauses{st.retryMs};
        while (pauses.back() < 800 && !waited.hasExpired(10000)) {
            st = publisher.state();
            if (st.phase == BrokerPhase::Retrying && st.retryMs != pauses.back())
                pauses.push_back(st.retryMs);
            QThread::msleep(5);
        }
        EXPECT_EQ(pauses, (std::vector<int>{200, 400, 800})) << c.user;
        EXPECT_EQ(st.problem, QStringLiteral("Broker odmítl jméno nebo heslo.")) << c.user;
    }
    BrokerSetup s = setupFor(broker);
    s.user = QStringLiteral("casomira");
    s.password = QStringLiteral("tajne");
    publisher.start(s);
    EXPECT_EQ(awaitPhase(publisher, BrokerPhase::Connected).phase, BrokerPhase::Connected);
}

TEST_F(MqttPublisherTest, ABrokerThatComesBackGetsTheCurrentStateAgain) {
    LocalBroker broker;
    // The broker is not running yet, so the publisher retries and names the address it cannot
    // reach.
    publisher.start(setupFor(broker));
    const BrokerState down = awaitPhase(publisher, BrokerPhase::Retrying);
    EXPECT_EQ(down.problem,
              QStringLiteral("Broker na 127.0.0.1:%1 není dostupný.").arg(broker.port()));
    // Shown while the broker is down; it must arrive once the connection comes up.
    showTeam("před");
    ASSERT_TRUE(broker.start());
    ASSERT_EQ(awaitPhase(publisher, BrokerPhase::Connected).phase, BrokerPhase::Connected);
    {
        TopicWatcher w(broker.port(), "test/a/#");
        ASSERT_TRUE(w.ready());
        EXPECT_EQ(team(w.latest("test/a/board")), QStringLiteral("před"));
    }

    // Killed, so it forgets everything retained; what changed meanwhile is there on return.
    broker.kill();
    // The publisher must notice the kill and go back to retrying.
    EXPECT_EQ(awaitPhase(publisher, BrokerPhase::Retrying).phase, BrokerPhase::Retrying);
    // Both changes happen while no broker is reachable; after the restart the publisher must
    // republish the current state, since the killed broker kept nothing.
    showTeam("během");
    feed.resultsAdded({entry("1 30,00")});
    ASSERT_TRUE(broker.start());
    ASSERT_EQ(awaitPhase(publisher, BrokerPhase::Connected).phase, BrokerPhase::Connected);
    TopicWatcher w(broker.port(), "test/a/#");
    ASSERT_TRUE(w.ready());
    EXPECT_EQ(team(w.latest("test/a/board")), QStringLiteral("během"));
    EXPECT_EQ(texts(w.latest("test/a/results")), QStringList{"1 30,00"});
    EXPECT_EQ(w.latest("test/a/status"), QByteArray("online"));
}

TEST_F(MqttPublisherTest, ABrokerThatStopsReadingGetsTheLatestStateAndOnlyTheNewestEvents) {
    LocalBroker broker;
    ASSERT_TRUE(broker.start());
    publisher.start(setupFor(broker));
    ASSERT_EQ(awaitPhase(publisher, BrokerPhase::Connected).phase, BrokerPhase::Connected);
    TopicWatcher early(broker.port(), "test/a/events");
    ASSERT_TRUE(early.ready());

    // Far more than the sockets between us hold: the rest waits in the publisher, bounded.
    broker.pause();
    // 1500 changes of 50000 characters each are about 75 million characters sent while the broker
    // reads nothing.
    constexpr int kChanges = 1500;
    BoardContent b;
    b.movingText = QString(50000, QLatin1Char('x'));
    for (int i = 1; i <= kChanges; ++i) {
        b.team = QString::number(i);
        feed.boardChanged(b);
    }
    broker.resume();

    const auto last = early.latest("test/a/events", 10000, [](const QByteArray& m) {
        return team(m) == QString::number(kChanges);
    });
    ASSERT_TRUE(last.has_value()) << "the newest change never came";
    const std::vector<TopicWatcher::Message> got = early.messages();
    // Fewer than 750 events must arrive, which shows that intermediate events were dropped while
    // the broker was stopped.
    EXPECT_LT(got.size(), static_cast<std::size_t>(kChanges / 2)) << "nothing was left out";
    int before = 0;
    // Team numbers must rise strictly: dropping may skip changes, but must never reorder them.
    for (const TopicWatcher::Message& m : got) {
        const int n = team(m.payload).toInt();
        EXPECT_GT(n, before) << "out of order";
        before = n;
    }
    // The retained board must be the newest change, whatever was dropped from the events.
    TopicWatcher late(broker.port(), "test/a/board");
    ASSERT_TRUE(late.ready());
    EXPECT_EQ(team(late.latest("test/a/board")), QString::number(kChanges));
}

TEST_F(MqttPublisherTest, OverTlsTheBrokersCertificateIsChecked) {
    LocalBroker broker({}, LocalBroker::Tls::On);
    ASSERT_TRUE(broker.start());
    struct Case {
        QString caFile;
        BrokerPhase phase;
        QString problem;
    };
    // A path next to the real CA that does not exist.
    const QString missing = broker.caFile() + QStringLiteral(".chybi");
    const Case cases[] = {
        {broker.caFile(), BrokerPhase::Connected, {}},
        // Not signed by any CA the system knows.
        {{},
         BrokerPhase::Retrying,
         QStringLiteral("Šifrované spojení s brokerem se nepodařilo navázat.")},
        {missing, BrokerPhase::Retrying,
         QStringLiteral("Certifikáty „%1“ nelze použít.").arg(missing)},
    };
    for (const Case& c : cases) {
        BrokerSetup s = setupFor(broker);
        s.port = broker.tlsPort();
        s.tls = true;
        s.caFile = c.caFile;
        // Shown again before each start, so the last connection that succeeds has a board to
        // publish.
        showTeam("šifrovaně");
        publisher.start(s);
        const BrokerState st = awaitPhase(publisher, c.phase);
        EXPECT_EQ(st.phase, c.phase) << c.caFile.toStdString();
        EXPECT_EQ(st.problem, c.problem) << c.caFile.toStdString();
    }
    // The last case leaves the publisher retrying, so it is started again with the right CA.
    publisher.start([&] {
        BrokerSetup s = setupFor(broker);
        s.port = broker.tlsPort();
        s.tls = true;
        s.caFile = broker.caFile();
        return s;
    }());
    ASSERT_EQ(awaitPhase(publisher, BrokerPhase::Connected).phase, BrokerPhase::Connected);
    // Reads over the plain port what was published over TLS; both listeners belong to the same
    // broker and share its retained messages.
    TopicWatcher plain(broker.port(), "test/a/board");
    ASSERT_TRUE(plain.ready());
    EXPECT_EQ(team(plain.latest("test/a/board")), QStringLiteral("šifrovaně"));
}

TEST_F(MqttPublisherTest, StoppingSaysOfflineAndLeavesTheStateRetained) {
    LocalBroker broker;
    ASSERT_TRUE(broker.start());
    showTeam("konec");
    publisher.start(setupFor(broker));
    ASSERT_EQ(awaitPhase(publisher, BrokerPhase::Connected).phase, BrokerPhase::Connected);
    TopicWatcher early(broker.port(), "test/a/#");
    ASSERT_TRUE(early.ready());
    ASSERT_EQ(team(early.latest("test/a/board")), QStringLiteral("konec"));
    publisher.stop();
    // Checked without waiting: stop() has already switched the phase off when it returns.
    EXPECT_EQ(publisher.state().phase, BrokerPhase::Off);
    TopicWatcher late(broker.port(), "test/a/#");
    ASSERT_TRUE(late.ready());
    // Waits for the retained status to turn "offline", since the late subscriber may join before
    // or after that update.
    EXPECT_EQ(
        late.latest("test/a/status", 5000, [](const QByteArray& m) { return m == "offline"; }),
        QByteArray("offline"));
    // Stopping only replaces the status; the board stays retained.
    EXPECT_EQ(team(late.latest("test/a/board")), QStringLiteral("konec"));
}

} // namespace
} // namespace zorvat
