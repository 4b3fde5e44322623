// SPDX-License-Identifier: GPL-3.0-or-later
#include "feed.h"
#include "lan_addresses.h"
#include "loopback_client.h"
#include "virtual_time.h"
#include "web_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace zorvat {
namespace {

using namespace std::chrono_literals;

// Text that does not parse gives an empty object, so the field checks below fail on empty values
// instead of throwing.
const QJsonObject json(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// A server on an ephemeral loopback port, fed as the program feeds it.
class Served : public ::testing::Test {
protected:
    VirtualTime time{QDateTime(QDate(2026, 6, 13), QTime(10, 0), Qt::UTC)};
    Feed feed{time};
    WebServer server;
    // Port 0 lets the system choose the port and true keeps the server on the loopback, as the
    // interface test below relies on.
    WebServerOptions options{0, true, 1000, 64};

    // The server is added as a sink before it starts, so every change made by a test reaches it.
    void SetUp() override {
        feed.addSink(server);
        ASSERT_EQ(server.start(options), std::nullopt);
        ASSERT_GT(server.port(), 0);
    }
    // Members are destroyed in reverse order, so the server goes before the feed; taking it off
    // the feed's sinks here means the feed is never left holding a destroyed server.
    void TearDown() override { feed.removeSink(server); }

    // Only the team changes; the rest of the current board is carried over into the change.
    void team(const QString& name) {
        BoardContent b = feed.board();
        b.team = name;
        feed.boardChanged(b);
    }

    // The program answers a page at once: the server is not stuck behind anything.
    void expectResponsive() {
        const HttpReply r = httpGet(server.port(), "/");
        EXPECT_EQ(r.status, 200) << r.headers;
    }
};

// Besides the page, the font and the state, every path must get 404: variants of a real name,
// encoded or doubled slashes, folder names, and the feed path when asked for without an upgrade.
// The font must be byte-identical to the system copy, which therefore has to exist.
TEST_F(Served, ServesTheBuiltInFilesAndTheStateAndNothingElse) {
    team(QStringLiteral("SDH Zorvatice"));
    QFile font(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    const std::string fontBytes = font.readAll().toStdString();
    struct Case {
        const char* path;
        int status;
        const char* type;
    };
    const Case cases[] = {
        {"/", 200, "text/html"},
        {"/static/LiberationSans-Bold.ttf", 200, "font/ttf"},
        {"/stav.json", 200, "application/json"},
        // Only what is compiled in, only under its own name.
        {"/index.html", 404, nullptr},
        {"/index", 404, nullptr},
        {"/web/index.html", 404, nullptr},
        {"/static/", 404, nullptr},
        {"/static", 404, nullptr},
        {"/../CMakeLists.txt", 404, nullptr},
        {"/%2e%2e/%2e%2e/etc/passwd", 404, nullptr},
        {"//etc/passwd", 404, nullptr},
        {"/etc/passwd", 404, nullptr},
        {"/feed", 404, nullptr},
        {"/nic", 404, nullptr},
    };
    for (const Case& c : cases) {
        const HttpReply r = httpGet(server.port(), c.path);
        EXPECT_EQ(r.status, c.status) << c.path << "\n" << r.headers;
        if (c.status != 200) {
            // The body of any refusal must not contain text from the system's account file.
            EXPECT_EQ(r.body.find("root:"), std::string::npos) << c.path;
            continue;
        }
        // Header names are searched for in lower case, so the test expects the server to send them
        // that way.
        EXPECT_NE(r.headers.find(std::string("content-type: ") + c.type), std::string::npos)
            << c.path << "\n"
            << r.headers;
        EXPECT_NE(r.headers.find("x-content-type-options: nosniff"), std::string::npos);
    }
    EXPECT_EQ(httpGet(server.port(), "/static/LiberationSans-Bold.ttf").body, fontBytes);
    EXPECT_NE(httpGet(server.port(), "/").body.find("/vysledky"), std::string::npos);
    const QJsonObject state = json(httpGet(server.port(), "/stav.json").body);
    EXPECT_EQ(state["type"].toString(), QStringLiteral("snapshot"));
    EXPECT_EQ(state["board"]["team"].toString(), QStringLiteral("SDH Zorvatice"));
}

// Nothing a request asks for changes the state, and only GET gets anything.
TEST_F(Served, RefusesEveryMethodButGet) {
    // Each method carries a JSON body that would rename the team. A 405 must neither carry the
    // current state nor change it, and the final comparison of the whole state checks that nothing
    // changed.
    team(QStringLiteral("Před"));
    const std::string before = httpGet(server.port(), "/stav.json").body;
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        const HttpReply r = httpExchange(
            server.port(), std::string(method) +
                               " /stav.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                               "Content-Length: 24\r\n\r\n{\"board\":{\"team\":\"Po\"}}");
        EXPECT_EQ(r.status, 405) << method << "\n" << r.headers;
        EXPECT_EQ(r.body.find("Před"), std::string::npos) << method;
    }
    EXPECT_EQ(httpGet(server.port(), "/stav.json").body, before);
    expectResponsive();
}

TEST_F(Served, MalformedAndOversizedRequestsEndTheirConnectionOnly) {
    const std::string longPath(8000, 'a');
    const std::string manyHeaders = [] {
        std::string h;
        for (int i = 0; i < 400; ++i)
            h += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'x') + "\r\n";
        return h;
    }();
    // A request that still reads as a GET of a page may get that page; nothing else may.
    struct Case {
        std::string request;
        bool mayServeTheIndex;
    };
    // Only requests that still read as a GET of / may be answered, such as one with an unknown
    // HTTP version or a negative length. Every other request must not get 200. The server has to
    // keep answering after each one.
    const Case cases[] = {
        {"GARBAGE\r\n\r\n", false},
        {std::string("\0\1\2\3\r\n\r\n", 8), false},
        {"GET / HTTP/9.9\r\n\r\n", true},
        {"GET\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n", true},
        {"GET /" + longPath + " HTTP/1.1\r\nHost: x\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n", false},
        {"GET / HTTP/1.1\r\nHost: " + std::string(100000, 'h') + "\r\n\r\n", false},
        {std::string(200000, '\n'), false},
    };
    const std::string index = httpGet(server.port(), "/").body;
    for (const Case& c : cases) {
        // The longer 15 s deadline gives the server time to read and close the very large
        // requests.
        const HttpReply r = httpExchange(server.port(), c.request, 15s);
        if (c.mayServeTheIndex && r.status == 200)
            EXPECT_EQ(r.body, index);
        else
            EXPECT_NE(r.status, 200) << c.request.substr(0, 60);
        expectResponsive();
    }
}

// A client that sends half a request and waits is let go, and holds nobody up meanwhile.
TEST_F(Served, AHalfRequestTimesOut) {
    // The half request stays open while expectResponsive runs, proving it blocks nobody. Waiting
    // up to 30 s then shows that the server itself closes it, not the deadline.
    Connection slow("127.0.0.1", server.port());
    ASSERT_TRUE(slow.send("GET / HTTP/1.1\r\nHost: x\r\n"));
    expectResponsive();
    slow.readUntilClosed(30s);
    EXPECT_TRUE(slow.closedByPeer());
}

TEST_F(Served, TheFeedSendsTheSnapshotThenEveryChangeAndAnswersPings) {
    team(QStringLiteral("A"));
    FeedClient client(server.port());
    ASSERT_TRUE(client.open());
    const QJsonObject first = json(client.next().value_or(""));
    EXPECT_EQ(first["type"].toString(), QStringLiteral("snapshot"));
    EXPECT_EQ(first["board"]["team"].toString(), QStringLiteral("A"));
    // The viewer count includes this client once its snapshot has arrived.
    EXPECT_EQ(server.viewers(), 1);

    team(QStringLiteral("B"));
    // Changes arrive in the order they were made: the board change first, then the results.
    feed.resultsAdded({{QStringLiteral("12,34"), std::nullopt, false}});
    const QJsonObject board = json(client.next().value_or(""));
    EXPECT_EQ(board["type"].toString(), QStringLiteral("board"));
    EXPECT_EQ(board["board"]["team"].toString(), QStringLiteral("B"));
    const QJsonObject results = json(client.next().value_or(""));
    EXPECT_EQ(results["type"].toString(), QStringLiteral("results"));
    EXPECT_EQ(results["results"][0]["text"].toString(), QStringLiteral("12,34"));

    // Anything but a ping is ignored; a ping gets its pong with the client's own stamp.
    ASSERT_TRUE(client.sendText(R"({"type":"board","board":{"team":"X"}})"));
    ASSERT_TRUE(client.sendText("not json"));
    ASSERT_TRUE(client.sendText(R"({"type":"ping","clientMs":1234.5})"));
    const QJsonObject pong = json(client.next().value_or(""));
    EXPECT_EQ(pong["type"].toString(), QStringLiteral("pong"));
    EXPECT_EQ(pong["clientMs"].toDouble(), 1234.5);
    EXPECT_GT(pong["serverMs"].toDouble(), 1.5e12) << "the wall clock of the server";
    EXPECT_EQ(json(httpGet(server.port(), "/stav.json").body)["board"]["team"].toString(),
              QStringLiteral("B"));

    // A message bigger than any ping ends the connection.
    ASSERT_TRUE(client.sendText(std::string(5000, 'x')));
    EXPECT_EQ(client.next(), std::nullopt);
    EXPECT_TRUE(client.connection().closedByPeer());
    expectResponsive();
}

TEST_F(Served, OnlyTheFeedsPathUpgrades) {
    // Only exactly /feed upgrades; a prefix, a longer path or a page never does, and no viewer is
    // counted.
    for (const char* path : {"/", "/tabule", "/feed/x", "/stav.json"}) {
        FeedClient client(server.port(), path);
        EXPECT_FALSE(client.open()) << path;
    }
    EXPECT_EQ(server.viewers(), 0);
}

// Bytes the user-interface thread handed over reach a client that reads; one that never
// reads is dropped once it falls behind, and the other misses nothing meanwhile.
TEST_F(Served, ASlowClientIsDroppedWhileTheOtherGetsEveryMessage) {
    FeedClient slow(server.port());
    FeedClient reader(server.port());
    ASSERT_TRUE(slow.open());
    ASSERT_TRUE(reader.open());
    ASSERT_TRUE(reader.next().has_value());
    const QString filler(60000, QLatin1Char('m'));
    int got = 0;
    // Each change carries about 60000 characters, so the slow client's unread data keeps growing.
    // The loop stops as soon as the server drops one viewer, or after 400 rounds.
    for (int i = 0; i < 400 && server.viewers() == 2; ++i) {
        BoardContent b = feed.board();
        b.team = QString::number(i);
        b.movingText = filler;
        feed.boardChanged(b);
        const QJsonObject m = json(reader.next().value_or(""));
        // The reader must get every change in order, with none skipped while the slow client is
        // being dropped.
        ASSERT_EQ(m["board"]["team"].toString(), QString::number(i));
        ++got;
    }
    EXPECT_EQ(server.viewers(), 1) << "after " << got << " messages";
    slow.connection().readUntilClosed(30s);
    EXPECT_TRUE(slow.connection().closedByPeer());
    team(QStringLiteral("po"));
    EXPECT_EQ(json(reader.next().value_or(""))["board"]["team"].toString(), QStringLiteral("po"));
}

// Changes come faster than clients join and the server takes them over: whatever a client
// is sent after its snapshot is newer than what it has, and it ends at the latest.
TEST_F(Served, AClientsViewNeverGoesBack) {
    std::vector<std::unique_ptr<FeedClient>> clients;
    // 300 changes with a client joining on every 30th, which gives 10 clients. Each client must
    // then see team numbers that strictly rise, from its snapshot up to 299.
    for (int i = 0; i < 300; ++i) {
        team(QString::number(i));
        if (i % 30 == 0) {
            clients.push_back(std::make_unique<FeedClient>(server.port()));
            ASSERT_TRUE(clients.back()->open());
        }
    }
    for (auto& c : clients) {
        int last = -1;
        while (last != 299) {
            const auto m = c->next();
            ASSERT_TRUE(m.has_value()) << "stopped at " << last;
            const int now = json(*m)["board"]["team"].toString().toInt();
            ASSERT_GT(now, last) << "went back";
            last = now;
        }
    }
}

TEST_F(Served, NoMoreClientsThanAllowed) {
    server.stop();
    options.maxClients = 3;
    // The restart applies the lower limit of 3, so a fourth upgrade is refused and the viewer
    // count stays at 3.
    ASSERT_EQ(server.start(options), std::nullopt);
    std::vector<std::unique_ptr<FeedClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<FeedClient>(server.port()));
        ASSERT_TRUE(clients.back()->open());
        ASSERT_TRUE(clients.back()->next().has_value());
    }
    EXPECT_FALSE(FeedClient(server.port()).open());
    EXPECT_EQ(server.viewers(), 3);
    // Closing one client frees a place only after the server notices the close, so the retry loop
    // keeps trying for up to 5 s.
    clients.pop_back();
    // The closed one's place frees once the server has seen it go.
    std::unique_ptr<FeedClient> again;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        again = std::make_unique<FeedClient>(server.port());
        if (again->open())
            break;
    }
    EXPECT_TRUE(again && again->open());
}

// Connections by the thousand, most of them dropped halfway: the server goes on serving.
TEST_F(Served, ThousandsOfConnectionsOpenedAndDropped) {
    // Four rounds of 500 connections cycle through four patterns: a half request line, an upgrade
    // without Host, a full state request, and nothing at all. All of them close when the vector is
    // destroyed at the end of the round.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<Connection>> open;
        for (int i = 0; i < 500; ++i) {
            open.push_back(std::make_unique<Connection>("127.0.0.1", server.port()));
            switch (i % 4) {
            case 0:
                open.back()->send("GET / HTTP/1.1\r\n");
                break;
            case 1:
                open.back()->send("GET /feed HTTP/1.1\r\nUpgrade: websocket\r\n"
                                  "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
                break;
            case 2:
                open.back()->send("GET /stav.json HTTP/1.1\r\nHost: x\r\n\r\n");
                break;
            default:
                break;
            }
        }
        expectResponsive();
    }
    FeedClient client(server.port());
    ASSERT_TRUE(client.open());
    EXPECT_TRUE(client.next().has_value());
    // The viewers from dropped upgrades go away only as the server notices them, so the loop waits
    // up to 10 s for the count to settle at 1.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (server.viewers() != 1 && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    EXPECT_EQ(server.viewers(), 1);
}

TEST_F(Served, AfterARestartClientsComeBackToTheCurrentState) {
    FeedClient before(server.port());
    ASSERT_TRUE(before.open());
    ASSERT_TRUE(before.next().has_value());
    const int port = server.port();
    // Stopping the server ends the viewer's connection and clears the count. A change made while
    // it is stopped must appear in the snapshot after it restarts on the same port.
    server.stop();
    EXPECT_EQ(before.next(), std::nullopt);
    EXPECT_EQ(server.viewers(), 0);
    team(QStringLiteral("Mezitím"));
    options.port = port;
    ASSERT_EQ(server.start(options), std::nullopt);
    FeedClient after(port);
    ASSERT_TRUE(after.open());
    const QJsonObject first = json(after.next().value_or(""));
    EXPECT_EQ(first["board"]["team"].toString(), QStringLiteral("Mezitím"));
}

TEST_F(Served, APortInUseIsSaidAndLeavesTheOtherServerAlone) {
    WebServer second;
    // A second server on a port already in use must fail, name the port in its reason and stay
    // stopped, while the first server keeps answering.
    const auto why = second.start({server.port(), true, 10, 8});
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(why->contains(QString::number(server.port()))) << why->toStdString();
    EXPECT_FALSE(second.running());
    expectResponsive();
}

// The machine's other addresses reach a server on all interfaces, never a local one.
TEST(WebServerInterfaces, LocalOnlyListensOnTheLoopbackAlone) {
    // Uses the first non-loopback address and skips the test when there is none. A local-only
    // server must refuse connections on that address and an all-interfaces server must accept
    // them; the loopback connects in both cases.
    const QStringList lan = lanAddresses();
    if (lan.isEmpty())
        GTEST_SKIP() << "this machine has no address but the loopback";
    const QByteArray address = lan.first().toLatin1();
    const char* other = address.constData();
    for (const bool local : {true, false}) {
        WebServer server;
        ASSERT_EQ(server.start({0, local, 10, 8}), std::nullopt);
        EXPECT_EQ(Connection(other, server.port()).connected(), !local) << local;
        EXPECT_TRUE(Connection("127.0.0.1", server.port()).connected());
    }
}

} // namespace
} // namespace zorvat
