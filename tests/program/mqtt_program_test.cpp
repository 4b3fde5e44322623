// SPDX-License-Identifier: GPL-3.0-or-later
// The real program publishing to a real broker, as kq.ini left it turned on: attempts over a
// pseudo-terminal in both editions, the broker killed in the middle of one, the program
// killed at the end.
#include "driven_program.h"
#include "local_broker.h"
#include "pseudo_terminal.h"
#include "scoped_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvat {
namespace {

QJsonObject json(const std::optional<QByteArray>& text) {
    return QJsonDocument::fromJson(text.value_or("")).object();
}

QStringList texts(const std::optional<QByteArray>& resultsMessage) {
    QStringList t;
    for (const QJsonValue r : json(resultsMessage).value("results").toArray())
        t << r.toObject().value("text").toString();
    return t;
}

TEST(MqttProgram, LateSubscribersGetTheCompetitionAndTheLastWillAfterAKill) {
    LocalBroker broker;
    ASSERT_TRUE(broker.start());
    for (const char* edition : {"d", "q"}) {
        SCOPED_TRACE(edition);
        const ScopedEnv chosen("ZORVAT_TEST_EDITION", edition);
        const std::string prefix = std::string("zkouska/") + edition;
        QTemporaryDir root;
        PseudoTerminal pty;
        ASSERT_TRUE(pty.isValid());
        ASSERT_TRUE(QFile::link(pty.slavePath(), root.filePath("com1")));
        Program program(root.filePath("program"), root.path(), root.filePath("data"), "COM1",
                        Program::Bus::None,
                        QStringLiteral("[Cas]\nTyp=458\n[MQTT]\nZapnuto=1\nServer=127.0.0.1\n"
                                       "Port=%1\nTema=%2\n")
                            .arg(broker.port())
                            .arg(QString::fromStdString(prefix))
                            .toUtf8());
        ASSERT_EQ(program.line("READY"), QStringLiteral("1"));
        TopicWatcher early(broker.port(), prefix + "/status");
        ASSERT_TRUE(early.ready());
        ASSERT_EQ(early.latest(prefix + "/status"), QByteArray("online"));

        // Firmware 4.58, two tracks: the greeting with a reset, then an attempt during which the
        // broker is killed and comes back, then one more.
        ASSERT_TRUE(pty.send(QByteArray::fromHex("00250100aa")));
        QThread::msleep(300);
        ASSERT_TRUE(pty.send(QByteArray::fromHex("ab")));
        QThread::msleep(100);
        broker.kill();
        ASSERT_TRUE(pty.send(QByteArray::fromHex("ba02012345")));
        QThread::msleep(200);
        ASSERT_TRUE(broker.start());
        ASSERT_TRUE(pty.send(QByteArray::fromHex("ba05015678")));
        QThread::msleep(200);
        ASSERT_TRUE(pty.send(QByteArray::fromHex("aaabba02020000ba05021111")));
        const QStringList competition{"1 12,34", "2 15,67", "1 20,00", "2 21,11"};
        EXPECT_EQ(program.list(4), competition);

        // A subscriber coming now gets the whole state at once.
        TopicWatcher late(broker.port(), prefix + "/#");
        ASSERT_TRUE(late.ready());
        const auto results = late.latest(prefix + "/results", 5000, [&](const QByteArray& m) {
            return texts(m) == competition;
        });
        EXPECT_EQ(texts(results), competition);
        const auto board = late.latest(prefix + "/board");
        EXPECT_EQ(json(board).value("type").toString(), QStringLiteral("board"));
        // The last attempt is over: the clock that ran while the broker was away stands.
        EXPECT_EQ(json(board).value("board").toObject().value("clock").toObject().value("running"),
                  QJsonValue(false))
            << board.value_or("none").toStdString();
        EXPECT_EQ(late.latest(prefix + "/status"), QByteArray("online"));

        program.killHard();
        EXPECT_EQ(late.latest(prefix + "/status", 5000,
                              [](const QByteArray& m) { return m == "offline"; }),
                  QByteArray("offline"));
    }
}

} // namespace
} // namespace zorvat
