// SPDX-License-Identifier: GPL-3.0-or-later
// The real program with the board on the network, as kq.ini left it turned on: a competition
// over a pseudo-terminal while connections by the thousand come and go.
#include "driven_program.h"
#include "loopback_client.h"
#include "pseudo_terminal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zorvat {
namespace {

using namespace std::chrono_literals;

// Text that is not a JSON object gives an empty object, so lookups on it yield empty strings
// rather than failing.
const QJsonObject json(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Takes the "text" member of each result in order; an entry that is not an object adds an empty
// string.
QStringList texts(const QJsonArray& results) {
    QStringList t;
    for (const QJsonValue r : results)
        t << r["text"].toString();
    return t;
}

// The board is switched on through the ini text on a free port and limited to local connections;
// the competition is fed over the pseudo-terminal while another thread opens and drops
// connections, and the window's list, the live feed and the served state must all end on the same
// four results.
TEST(WebProgram, ServesTheCompetitionWhileConnectionsComeAndGoAndTimesStayExact) {
    QTemporaryDir root;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    ASSERT_TRUE(QFile::link(pty.slavePath(), root.filePath("com1")));
    const int port = freePort();
    Program program(root.filePath("program"), root.path(), root.filePath("data"), "COM1",
                    Program::Bus::None,
                    QStringLiteral("[Cas]\nTyp=458\n[Web]\nZapnuto=1\nPort=%1\nJenMistni=1\n")
                        .arg(port)
                        .toUtf8());
    ASSERT_EQ(program.line("READY"), QStringLiteral("1"));
    // Polls every 50 ms until the state page answers 200 or ten seconds pass; no assertion here,
    // so a server that never comes up fails at the viewer's open below.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (httpGet(port, "/stav.json").status != 200 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    FeedClient viewer(port);
    ASSERT_TRUE(viewer.open());
    // The first message a fresh feed subscriber gets must be the whole state, before any change.
    ASSERT_EQ(json(viewer.next().value_or(""))["type"].toString(), QStringLiteral("snapshot"));

    std::atomic<bool> stop{false};
    std::atomic<int> opened{0};
    // Each pass opens 250 connections and then drops them all together when the batch goes out of
    // scope; the storm runs until the main thread sets stop.
    std::thread storm([&] {
        while (!stop) {
            std::vector<std::unique_ptr<Connection>> batch;
            for (int i = 0; i < 250; ++i) {
                batch.push_back(std::make_unique<Connection>("127.0.0.1", port));
                // Odd-numbered connections (125 per batch) send request lines with no closing
                // blank line, so their request never completes; the others send nothing at all.
                if (i % 2)
                    batch.back()->send("GET /stav.json HTTP/1.1\r\nHost: x\r\n");
            }
            // Counted per finished batch, so 2000 is reached after eight passes.
            opened += 250;
        }
    });
    // Firmware 4.58, two tracks: the greeting with a reset, then two attempts.
    ASSERT_TRUE(pty.send(QByteArray::fromHex("00250100aa")));
    QThread::msleep(300);
    ASSERT_TRUE(pty.send(QByteArray::fromHex("abba02012345ba05015678")));
    QThread::msleep(200);
    ASSERT_TRUE(pty.send(QByteArray::fromHex("aaabba02020000ba05021111")));
    const QStringList competition{"1 12,34", "2 15,67", "1 20,00", "2 21,11"};
    // Taken while the storm is still running, so the list is built under load.
    const QStringList listed = program.list(4);
    // Keeps the storm going until at least 2000 connections were opened, even when the list
    // arrives sooner.
    while (opened < 2000)
        std::this_thread::yield();
    stop = true;
    storm.join();
    EXPECT_EQ(listed, competition);

    // The viewer saw the list grow to what the window lists; the state says the same.
    QStringList fed;
    // Waits up to ten seconds per message; only "results" messages update the list seen, so the
    // partial lists on the way are skipped and the loop ends at the first one equal to the
    // competition.
    while (fed != competition) {
        const auto m = viewer.next(10s);
        ASSERT_TRUE(m.has_value()) << "the feed stopped at " << fed.join('|').toStdString();
        if (json(*m)["type"].toString() == QStringLiteral("results"))
            fed = texts(json(*m)["results"].toArray());
    }
    EXPECT_EQ(texts(json(httpGet(port, "/stav.json").body)["results"].toArray()), competition);
    EXPECT_GE(opened.load(), 2000);
}

} // namespace
} // namespace zorvat
