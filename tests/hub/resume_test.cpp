// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying on after a crash with the device still on and mid-attempt: no greeting comes.
#include "device_fixture.h"

#include <QCheckBox>

using namespace zorvat;

namespace {

// One resumed run: the edition, version and mode byte for the greeting, plus the bytes of the rest
// of the attempt.
struct ResumeCase {
    // Used as the test name suffix.
    const char* name;
    Edition edition;
    int verze;
    std::uint8_t mode;
    std::vector<std::uint8_t> rest; // what the device sends after the start
};

class Resume : public Device, public ::testing::WithParamInterface<ResumeCase> {
protected:
    struct Outcome {
        QStringList list;
        Sent sent;
        QString time, previous;
    };
    // Clears sent and feeds the rest one byte per device call. It then snapshots the list, the
    // companion messages, lblCas and lblCasD for comparison.
    Outcome feedRest() {
        companion.sent.clear();
        for (const std::uint8_t b : GetParam().rest)
            device({b});
        return {results(), companion.sent, ui<QLabel>("lblCas")->text(),
                ui<QLabel>("lblCasD")->text()};
    }
};

// The attempt first runs uninterrupted to get the expected outcome. Then the program restarts
// mid-attempt, and a pick with the offer accepted must give the same outcome without any greeting.
TEST_P(Resume, RunningAttemptEndsAsItWouldHaveWithoutTheCrash) {
    const ResumeCase& c = GetParam();
    greet(c.verze, c.mode, c.edition);
    device({0xAB});
    // The setup the window applied, which offerResume gets after the restart.
    const DeviceSetup applied{c.edition, c.verze, frm->state().nast};
    const Outcome uninterrupted = feedRest();
    // More than the empty first entry, so the rest produced results.
    ASSERT_GT(uninterrupted.list.size(), 1);

    // The restarted program, whose kq.ini still has the default version.
    writeIni(QByteArray());
    // An empty kq.ini gives the default version, so verze below can only come from the offer.
    start(c.edition);
    frm->offerResume(applied);
    const auto* choice = ui<QCheckBox>("resumeChoice");
    EXPECT_FALSE(choice->isHidden());
    EXPECT_TRUE(choice->isChecked());
    pickPort(QStringLiteral("COM1"));
    // No greeting was fed, yet decoding starts on the pick.
    EXPECT_TRUE(frm->state().decoding());
    EXPECT_FALSE(ui<QFrame>("pnlCas")->isHidden());
    EXPECT_EQ(frm->state().verze, c.verze);
    EXPECT_EQ(frm->state().nast, applied.nast);
    const Outcome resumed = feedRest();
    EXPECT_EQ(resumed.list, uninterrupted.list);
    EXPECT_EQ(resumed.sent, uninterrupted.sent);
    EXPECT_EQ(resumed.time, uninterrupted.time);
    EXPECT_EQ(resumed.previous, uninterrupted.previous);
}

// The test names come from ResumeCase::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resume,
    ::testing::Values(
        ResumeCase{"two_tracks_458",
                   Edition::Difference,
                   458,
                   0x52,
                   {0xBA, 0x02, 0x01, 0x23, 0x45, 0xBA, 0x05, 0x01, 0x56, 0x78}},
        ResumeCase{"one_attack_458",
                   Edition::Difference,
                   458,
                   0x5A,
                   {0xBA, 0x00, 0x01, 0x84, 0x50, 0xBA, 0x02, 0x01, 0x90, 0x20}},
        ResumeCase{"two_attacks_466", Edition::Difference, 466, 0xDC, {0xBA, 0x01, 0x01, 0x00,
                                                                       0x00, 0xBA, 0x02, 0x01,
                                                                       0x10, 0x00, 0xBA, 0x03,
                                                                       0x02, 0x00, 0x00, 0xBA,
                                                                       0x05, 0x02, 0x10, 0x00}},
        ResumeCase{
            "four_split_454", Edition::FourSplit, 454, 0x51, {0xBA, 0x02, 0x01, 0x23, 0x45}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unchecked, or without an offer, or with another edition's settings, a pick waits for the
// greeting as always.
TEST_F(Device, ResumeDeclinedOrNotOfferedWaitsForTheGreeting) {
    // The setup offered, for the Difference edition.
    const DeviceSetup applied{Edition::Difference, 466, {0xDC, 0xA2, 0xAE}};
    for (const char* how : {"unchecked", "not offered", "other edition"}) {
        SCOPED_TRACE(how);
        const bool otherEdition = std::string(how) == "other edition";
        start(otherEdition ? Edition::FourSplit : Edition::Difference);
        if (std::string(how) != "not offered")
            frm->offerResume(applied);
        auto* choice = ui<QCheckBox>("resumeChoice");
        // The checkbox shows only when an offer matches the window's edition; in the other two
        // cases unchecking the hidden box changes nothing.
        EXPECT_EQ(choice->isHidden(), std::string(how) != "unchecked");
        choice->setChecked(false);
        pickPort(QStringLiteral("COM1"));
        // In each of the three ways the pick waits for a greeting.
        EXPECT_TRUE(frm->state().awaitingGreeting());
        EXPECT_FALSE(frm->state().decoding());
    }
}

} // namespace
