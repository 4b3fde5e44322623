// SPDX-License-Identifier: GPL-3.0-or-later
#include "feed.h"
#include "virtual_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace zorvat {
namespace {

// Parses text as one JSON object; a parse error is reported with the text as a test failure, but
// an object is still returned, so the caller's checks run on and fail on their fields.
const QJsonObject json(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument d = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return d.object();
}

// What a sink was handed, in order.
struct Recorder final : FeedSink {
    // kind is "board", "results" or "snapshot"; snapshot calls carry no message.
    struct Call {
        const char* kind;
        QByteArray message;
        QByteArray snapshot;
    };
    void board(const QByteArray& m, const QByteArray& s) override {
        calls.push_back({"board", m, s});
    }
    void results(const QByteArray& m, const QByteArray& s) override {
        calls.push_back({"results", m, s});
    }
    void snapshot(const QByteArray& s) override { calls.push_back({"snapshot", {}, s}); }
    std::vector<Call> calls;
};

// Fixed virtual start in UTC; every serverMs below is this instant plus the advanced milliseconds.
const QDateTime kStart(QDate(2026, 6, 13), QTime(10, 0), Qt::UTC);

class FeedTest : public ::testing::Test {
protected:
    // The feed reads this VirtualTime, so time.advance alone moves its timestamps.
    VirtualTime time{kStart};
    Feed feed{time};
    Recorder sink;
};

TEST_F(FeedTest, TheBoardMessageCarriesTheWholeBoard) {
    BoardContent b;
    b.team = QStringLiteral("SDH Zorvatice");
    b.captions = {QStringLiteral("Sání"), QStringLiteral("L"), QStringLiteral("P"),
                  QStringLiteral("Výsledek")};
    b.rows[0] = {QStringLiteral("Sání"), QStringLiteral("12,34")};
    b.startBanner = true;
    b.movingText = QStringLiteral("Vítejte");
    b.movingTextShown = false;
    b.precision = Precision::Thousandths;
    // The second value is carried as the clock's startWallMs, here 1500 ms before kStart.
    b.clock = {5000, kStart.toMSecsSinceEpoch() - 1500};
    b.clockRunning = true;
    b.clockPrecision = Precision::Hundredths;
    // serverMs must therefore come out as kStart + 250.
    time.advance(250);

    // boardMessage takes the server time as an argument, in milliseconds since the epoch.
    const QJsonObject m = json(boardMessage(b, time.now().toMSecsSinceEpoch()));
    EXPECT_EQ(m["type"].toString(), QStringLiteral("board"));
    EXPECT_EQ(m["serverMs"].toInteger(), kStart.toMSecsSinceEpoch() + 250);
    const QJsonObject board = m["board"].toObject();
    EXPECT_EQ(board["team"].toString(), b.team);
    ASSERT_EQ(board["captions"].toArray().size(), 4);
    EXPECT_EQ(board["captions"][3].toString(), QStringLiteral("Výsledek"));
    ASSERT_EQ(board["rows"].toArray().size(), 4);
    EXPECT_EQ(board["rows"][0]["caption"].toString(), QStringLiteral("Sání"));
    EXPECT_EQ(board["rows"][0]["time"].toString(), QStringLiteral("12,34"));
    // Rows never set are still sent, all four, with empty texts.
    EXPECT_EQ(board["rows"][1]["time"].toString(), QString());
    EXPECT_TRUE(board["startBanner"].toBool());
    EXPECT_EQ(board["movingText"].toString(), QStringLiteral("Vítejte"));
    EXPECT_FALSE(board["movingTextShown"].toBool());
    // Thousandths become 3 decimals and hundredths 2; the clock's own decimals come from
    // clockPrecision separately, here 2.
    EXPECT_EQ(board["decimals"].toInt(), 3);
    EXPECT_TRUE(board["clock"]["running"].toBool());
    EXPECT_EQ(board["clock"]["startWallMs"].toInteger(), kStart.toMSecsSinceEpoch() - 1500);
    EXPECT_EQ(board["clock"]["decimals"].toInt(), 2);

    b.precision = Precision::Hundredths;
    // Only the precision changed, and a server time of 0 is accepted.
    EXPECT_EQ(json(boardMessage(b, 0))["board"]["decimals"].toInt(), 2);
}

// Whatever was typed or sent arrives as it was: escaping belongs to whoever shows it.
TEST_F(FeedTest, EveryTextArrivesIntact) {
    // Markup, quotes and backslashes, control characters, line and paragraph separators, a
    // character outside the BMP, a JSON-like string and a null QString must each come back
    // unchanged.
    const QString texts[] = {
        QStringLiteral("<script>alert(1)</script>"),
        QStringLiteral("\"quoted\" 'single' \\back\\slash"),
        QStringLiteral("</textarea><img src=x onerror=alert(1)>&amp;"),
        QString::fromUtf16(u"tab\tnew\nline\rnul\u0001\u001f end"),
        QString::fromUtf16(u"Žluťoučký kůň úpěl ďábelské ódy \u2028\u2029 \U0001F692"),
        QStringLiteral("{\"type\":\"pong\"}"),
        QString(),
    };
    feed.addSink(sink);
    for (const QString& t : texts) {
        BoardContent b;
        b.team = t;
        b.movingText = t;
        b.captions = {t, t, t, t};
        b.rows[0] = {t, t};
        feed.boardChanged(b);
        // The results call comes last, so the board message is the one before it.
        feed.resultsAdded({{t, std::nullopt, true}});
        ASSERT_GE(sink.calls.size(), 2u);
        const QJsonObject board =
            json(sink.calls[sink.calls.size() - 2].message)["board"].toObject();
        EXPECT_EQ(board["team"].toString(), t);
        EXPECT_EQ(board["movingText"].toString(), t);
        EXPECT_EQ(board["captions"][2].toString(), t);
        EXPECT_EQ(board["rows"][0]["caption"].toString(), t);
        EXPECT_EQ(board["rows"][0]["time"].toString(), t);
        const QJsonArray results = json(sink.calls.back().message)["results"].toArray();
        EXPECT_EQ(results.last()["text"].toString(), t);
        // The snapshot handed with the results message carries the text too.
        EXPECT_EQ(json(sink.calls.back().snapshot)["results"].toArray().last()["text"].toString(),
                  t);
    }
}

TEST_F(FeedTest, TheListStartsFromTheRestoredOneAndFollowsAddsAndDeletes) {
    // Restored entries have no pair flag, and they come out with pair false.
    feed.restoreResults({{QStringLiteral("10,00"), {}}, {QStringLiteral("11,00"), {}}});
    feed.addSink(sink);
    // Adding a sink hands it the current snapshot at once, and nothing else.
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_STREQ(sink.calls[0].kind, "snapshot");

    feed.resultsAdded({{QStringLiteral("L 12,00"), std::nullopt, true},
                       {QStringLiteral("P 13,00"), std::nullopt, true}});
    // Indexes count from 0: index 1 removes "11,00".
    feed.resultDeleted(1);
    feed.resultDeleted(7);  // not in the list: nothing changes
    feed.resultDeleted(-1); // neither
    // Snapshot, one message for the add and one for the real delete; out-of-range indexes send
    // nothing.
    ASSERT_EQ(sink.calls.size(), 3u);
    const QJsonArray list = json(sink.calls.back().message)["results"].toArray();
    struct Expected {
        int n;
        const char* text;
        bool pair;
    };
    // n is renumbered from 1 after the delete, so it gives a position, not a kept identity.
    const Expected expected[] = {{1, "10,00", false}, {2, "L 12,00", true}, {3, "P 13,00", true}};
    ASSERT_EQ(list.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i]["n"].toInt(), expected[i].n);
        EXPECT_EQ(list[i]["text"].toString(), QString::fromUtf8(expected[i].text));
        EXPECT_EQ(list[i]["pair"].toBool(), expected[i].pair);
    }
    // The snapshot's list equals the one in the last message.
    EXPECT_EQ(json(sink.calls.back().snapshot)["results"].toArray(), list);
}

// Each change reaches every sink once, with the snapshot it leaves; a removed sink hears no more.
TEST_F(FeedTest, SinksGetTheSnapshotThenEachChange) {
    Recorder other;
    feed.addSink(sink);
    feed.addSink(other);
    BoardContent b;
    b.team = QStringLiteral("A");
    feed.boardChanged(b);
    time.advance(40);
    feed.resultsAdded({{QStringLiteral("1,00"), std::nullopt, false}});
    // other got the snapshot, the board and the first results message, three in all, and hears
    // nothing of the delete.
    feed.removeSink(other);
    // Deletes the only result, at index 0.
    feed.resultDeleted(0);

    ASSERT_EQ(sink.calls.size(), 4u);
    EXPECT_EQ(other.calls.size(), 3u);
    const char* kinds[] = {"snapshot", "board", "results", "results"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(sink.calls[i].kind, kinds[i]);
        const QJsonObject s = json(sink.calls[i].snapshot);
        EXPECT_EQ(s["type"].toString(), QStringLiteral("snapshot"));
        // Each snapshot shows the state after its own change: the team is empty only in the first,
        // and there is one result only after the add.
        EXPECT_EQ(s["board"]["team"].toString(), i == 0 ? QString() : QStringLiteral("A"));
        EXPECT_EQ(s["results"].toArray().size(), i == 2 ? 1 : 0);
    }
    // The results message is stamped after the 40 ms advance.
    EXPECT_EQ(json(sink.calls[2].message)["serverMs"].toInteger(), kStart.toMSecsSinceEpoch() + 40);
    // The feed also answers snapshot() directly, without a sink.
    EXPECT_EQ(json(feed.snapshot())["board"]["team"].toString(), QStringLiteral("A"));
}

// answerTo answers only a JSON object of type ping with a numeric clientMs; the pong echoes
// clientMs as a double and stamps serverMs with its second argument.
TEST(FeedAnswers, OnlyAPingGetsAPong) {
    struct Case {
        const char* sent;
        std::optional<double> clientMs;
    };
    // Fractions and extra fields are accepted; a missing or string clientMs, another type, an
    // array, non-JSON and empty input get no answer.
    const Case cases[] = {
        {R"({"type":"ping","clientMs":1718272800123})", 1718272800123.0},
        {R"({"type":"ping","clientMs":0.25,"extra":[1,2]})", 0.25},
        {R"({"type":"ping"})", std::nullopt},
        {R"({"type":"ping","clientMs":"12"})", std::nullopt},
        {R"({"type":"pong","clientMs":12})", std::nullopt},
        {R"({"type":"board","board":{}})", std::nullopt},
        {R"([{"type":"ping","clientMs":12}])", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> answer = answerTo(QByteArrayView(c.sent), 99);
        ASSERT_EQ(answer.has_value(), c.clientMs.has_value()) << c.sent;
        if (!answer)
            continue;
        const QJsonObject pong = json(*answer);
        EXPECT_EQ(pong["type"].toString(), QStringLiteral("pong"));
        EXPECT_EQ(pong["serverMs"].toInteger(), 99);
        EXPECT_EQ(pong["clientMs"].toDouble(), *c.clientMs) << c.sent;
    }
}

} // namespace
} // namespace zorvat
