// SPDX-License-Identifier: GPL-3.0-or-later
#include "broker_link.h"
#include "local_broker.h"
#include "settings_file.h"
#include "virtual_time.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace zorvat {
namespace {

// Each test gets its own kq.ini in a temporary folder, and a Feed driven by a VirtualTime fixed at
// one moment.
class BrokerLinkTest : public ::testing::Test {
protected:
    QString ini() const { return dir.filePath(QStringLiteral("kq.ini")); }
    // Replaces the whole file. A failed ASSERT here returns only from this helper, not from the
    // test.
    void write(const QByteArray& text) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray read() const {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    VirtualTime time{QDateTime(QDate(2026, 6, 13), QTime(10, 0), Qt::UTC)};
    Feed feed{time};
};

BrokerSetup setup(bool on, const char* host, int port, bool tls = false, const char* ca = "",
                  const char* user = "", const char* password = "", const char* prefix = "") {
    return {on,
            QString::fromUtf8(host),
            port,
            tls,
            QString::fromUtf8(ca),
            QString::fromUtf8(user),
            QString::fromUtf8(password),
            QString::fromUtf8(prefix)};
}

TEST_F(BrokerLinkTest, KqIniHoldsTheSettingAndBadValuesReadAsDefaults) {
    struct Case {
        const char* ini;
        BrokerSetup expected;
    };
    // An empty file gives port 1883 with the link off. With TLS=1 and no Port, the port is 8883.
    // Heslo is kept in a written form that stored() turns back into the password, and "***" is not
    // in that form. Zapnuto=ano is not 1, so the link stays off.
    const Case cases[] = {
        {"", setup(false, "", 1883)},
        {"[MQTT]\nZapnuto=1\nServer=broker.example\nPort=1884\nTema=liga/kolo\n",
         setup(true, "broker.example", 1884, false, "", "", "", "liga/kolo")},
        {"[MQTT]\nZapnuto=1\nServer=b\nTLS=1\nCA=/etc/ca.pem\nUzivatel=jan\nHeslo=dGFqbsOp\n",
         setup(true, "b", 8883, true, "/etc/ca.pem", "jan", "tajné")},
        // On without a broker is off; a port out of range, a wildcard topic or a password that
        // is not what the program writes read as nothing set.
        {"[MQTT]\nZapnuto=1\n", setup(false, "", 1883)},
        {"[MQTT]\nZapnuto=ano\nServer=b\nPort=99999\nTema=a/#\nHeslo=***\n",
         setup(false, "b", 1883)},
        {"[MQTT]\nServer=b\nPort=0\nTema=/a\n", setup(false, "b", 1883)},
    };
    for (const Case& c : cases) {
        // Each case overwrites the whole file, so no key carries over from the case before.
        write(c.ini);
        EXPECT_EQ(BrokerLink::stored(ini()), c.expected) << c.ini;
    }
}

TEST_F(BrokerLinkTest, ApplyingRemembersInItsOwnSectionWithThePasswordOutOfSight) {
    // Another comment line and other sections sit in front of [MQTT]. apply must keep all of them.
    const QByteArray before = "; poznámka\n[Cas]\nTyp=458\n[LED]\nM0=Sání\n[Web]\nZapnuto=1\n";
    write(before);
    LocalBroker broker;
    ASSERT_TRUE(broker.start());
    const BrokerSetup s =
        setup(true, "127.0.0.1", broker.port(), false, "", "jan", "velmi tajné", "liga");
    {
        BrokerLink link(feed, ini());
        EXPECT_EQ(link.apply(s), std::nullopt);
        QElapsedTimer waited;
        waited.start();
        while (link.state().phase != BrokerPhase::Connected && !waited.hasExpired(5000))
            QThread::msleep(10);
        EXPECT_EQ(link.state().phase, BrokerPhase::Connected);
    }
    const SettingsFile kept(ini());
    EXPECT_TRUE(read().startsWith("; poznámka")) << read().toStdString();
    EXPECT_EQ(kept.readInt("Cas", "Typ", 0), 458);
    EXPECT_EQ(kept.readString("LED", "M0"), QStringLiteral("Sání"));
    EXPECT_EQ(kept.readInt("Web", "Zapnuto", 0), 1);
    // The password must not appear in plain text in the file, yet stored() must still return it.
    EXPECT_FALSE(read().contains("velmi")) << read().toStdString();
    EXPECT_EQ(BrokerLink::stored(ini()), s);

    BrokerLink link(feed, ini());
    BrokerSetup off = s;
    off.on = false;
    // Turning the link off saves the change and leaves the phase at Off.
    EXPECT_EQ(link.apply(off), std::nullopt);
    EXPECT_EQ(link.state().phase, BrokerPhase::Off);
    EXPECT_EQ(BrokerLink::stored(ini()), off);
    // A run's own choice leaves kq.ini as it was.
    EXPECT_EQ(link.apply(s, false), std::nullopt);
    EXPECT_EQ(BrokerLink::stored(ini()), off);
}

// Off in kq.ini, the broker's setting is still what the dialog shows and would keep.
TEST_F(BrokerLinkTest, AtStartTheSettingInForceIsKqInisOrTheCommandLines) {
    // The [MQTT] section here has a broker but is switched off.
    write("[MQTT]\nZapnuto=0\nServer=broker.liga.cz\nPort=1884\nTema=liga\n");
    const BrokerSetup saved = BrokerLink::stored(ini());
    ASSERT_EQ(saved.host, QStringLiteral("broker.liga.cz"));
    const BrokerSetup given = setup(false, "jiny.cz", 1885);
    // The first pass gives no command line, so the saved setting is in force. The second passes
    // one, which replaces the saved setting for this run only. Both are off, so the phase stays
    // Off, and kq.ini is never rewritten.
    for (const auto& [commandLine, inForce] :
         {std::pair{std::optional<BrokerSetup>{}, saved}, std::pair{std::optional{given}, given}}) {
        BrokerLink link(feed, ini());
        EXPECT_EQ(link.startAsSet(commandLine), std::nullopt);
        EXPECT_EQ(link.setup(), inForce);
        EXPECT_EQ(link.state().phase, BrokerPhase::Off);
        EXPECT_EQ(BrokerLink::stored(ini()), saved) << "kq.ini is left as it was";
    }
}

} // namespace
} // namespace zorvat
