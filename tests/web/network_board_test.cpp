// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback_client.h"
#include "network_board.h"
#include "settings_file.h"
#include "virtual_time.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvat {
namespace {

// Each test gets a fresh temporary folder for kq.ini and a Feed driven by a VirtualTime fixed at
// one moment, so a started board has state to serve.
class NetworkBoardTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("kq.ini")); }
    void write(const QByteArray& text) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray read() const {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    VirtualTime time{QDateTime(QDate(2026, 6, 13), QTime(10, 0), Qt::UTC)};
    Feed feed{time};
};

// An empty file reads as off, port 8080, not local-only. Section and key names match in any letter
// case. A row holding bad values (a word for the on flag, a port out of range, zero, negative or
// with trailing text, or a flag of 2) reads each of them as its default.
TEST_F(NetworkBoardTest, KqIniHoldsTheSettingAndBadValuesReadAsDefaults) {
    struct Case {
        const char* ini;
        WebSetup expected;
    };
    const Case cases[] = {
        {"", {false, 8080, false}},
        {"[Web]\nZapnuto=1\nPort=9000\nJenMistni=1\n", {true, 9000, true}},
        {"[web]\nzapnuto=1\nport=81\n", {true, 81, false}},
        {"[Web]\nZapnuto=ano\nPort=99999\nJenMistni=2\n", {false, 8080, false}},
        {"[Web]\nPort=0\n", {false, 8080, false}},
        {"[Web]\nPort=-80\n", {false, 8080, false}},
        {"[Web]\nPort=80abc\n", {false, 8080, false}},
    };
    for (const Case& c : cases) {
        write(c.ini);
        EXPECT_EQ(NetworkBoard::stored(ini()), c.expected) << c.ini;
    }
}

// The board lives in its own block, so it is gone by the time kq.ini is read back. The checks then
// require that only [Web] was written, while the leading comment line and the non-ASCII [Cas] and
// [LED] entries come through intact.
TEST_F(NetworkBoardTest, ApplyingRemembersInItsOwnSectionAndLeavesTheOthers) {
    const QByteArray before = "; poznámka\n[Cas]\nTyp=458\n[LED]\nM0=Sání\n";
    write(before);
    const int port = freePort();
    {
        NetworkBoard board(feed, ini());
        EXPECT_EQ(board.apply({true, port, true}), std::nullopt);
        EXPECT_TRUE(board.running());
        EXPECT_EQ(httpGet(port, "/stav.json").status, 200);
        // With local-only on, the one address listed is the loopback URL on the chosen port.
        EXPECT_EQ(board.addresses(QStringLiteral("/vysledky")),
                  QStringList{QStringLiteral("http://127.0.0.1:%1/vysledky").arg(port)});
    }
    const SettingsFile kept(ini());
    EXPECT_EQ(kept.readInt("Cas", "Typ", 0), 458);
    EXPECT_EQ(kept.readString("LED", "M0"), QStringLiteral("Sání"));
    EXPECT_TRUE(read().startsWith("; poznámka")) << read().toStdString();
    EXPECT_EQ(NetworkBoard::stored(ini()), (WebSetup{true, port, true}));

    {
        // Applying the same setting again keeps the viewers connected.
        NetworkBoard board(feed, ini());
        ASSERT_EQ(board.apply({true, port, true}), std::nullopt);
        FeedClient viewer(port);
        ASSERT_TRUE(viewer.open());
        ASSERT_TRUE(viewer.next().has_value());
        // Applying the same setting a second time must not restart the server; the viewer's later
        // next() proves its connection survived.
        EXPECT_EQ(board.apply({true, port, true}), std::nullopt);
        BoardContent b;
        b.team = QStringLiteral("stále");
        feed.boardChanged(b);
        EXPECT_TRUE(viewer.next().has_value()) << "the viewer was cut off";
    }

    NetworkBoard board(feed, ini());
    // Turning the board off stops the listener, so httpGet cannot connect and its reply keeps
    // status 0.
    EXPECT_EQ(board.apply({false, port, true}), std::nullopt);
    EXPECT_FALSE(board.running());
    EXPECT_EQ(httpGet(port, "/").status, 0) << "nobody listens";
    EXPECT_EQ(NetworkBoard::stored(ini()), (WebSetup{false, port, true}));
    // A run's own choice leaves kq.ini as it was.
    EXPECT_EQ(board.apply({true, port, true}, false), std::nullopt);
    EXPECT_EQ(NetworkBoard::stored(ini()), (WebSetup{false, port, true}));
}

// The other server takes an ephemeral port first. Asking the board for that same port must fail
// with a reason that names the port, and leave the board both stopped and stored as off.
TEST_F(NetworkBoardTest, APortInUseLeavesItOffWithTheReason) {
    WebServer other;
    ASSERT_EQ(other.start({0, true}), std::nullopt);
    NetworkBoard board(feed, ini());
    const auto why = board.apply({true, other.port(), true});
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(why->contains(QString::number(other.port()))) << why->toStdString();
    EXPECT_FALSE(board.running());
    EXPECT_FALSE(board.setup().on);
    EXPECT_FALSE(NetworkBoard::stored(ini()).on);
    EXPECT_EQ(httpGet(other.port(), "/").status, 200) << "the other server serves on";
}

} // namespace
} // namespace zorvat
