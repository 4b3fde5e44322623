// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zorvat {
namespace {

// Keeps a copy of every board content the model publishes, in order, so a test can count the
// publications and look at each one.
class Published final : public AttemptEvents {
public:
    void boardChanged(const BoardContent& board) override { seen.push_back(board); }
    std::vector<BoardContent> seen;
};

// One named change to a model: change is applied to a fresh model and shows checks that the
// published content carries it, while what labels any failure through SCOPED_TRACE.
struct ChangeCase {
    const char* what;
    std::function<void(BoardModel&)> change;
    std::function<bool(const BoardContent&)> shows;
};

// Each change is published once, as the whole new content; the same change again publishes
// nothing.
TEST(BoardModel, EachChangeIsPublishedOnceWithTheWholeContent) {
    const ChangeCase cases[] = {
        {"team", [](BoardModel& m) { m.setTeam(QStringLiteral("SDH Zorvatice")); },
         [](const BoardContent& c) { return c.team == QStringLiteral("SDH Zorvatice"); }},
        {"captions",
         [](BoardModel& m) {
             m.setCaptions({"Sání", "Koš", "Voda", "Rozdíl"});
         },
         [](const BoardContent& c) { return c.captions[3] == QStringLiteral("Rozdíl"); }},
        {"row", [](BoardModel& m) { m.setRow(1, QStringLiteral("Koš"), QStringLiteral("2,50")); },
         [](const BoardContent& c) { return c.rows[1].time == QStringLiteral("2,50"); }},
        {"banner", [](BoardModel& m) { m.setStartBanner(true); },
         [](const BoardContent& c) { return c.startBanner; }},
        {"moving text", [](BoardModel& m) { m.setMovingText(QStringLiteral("Vítejte"), false); },
         [](const BoardContent& c) {
             return c.movingText == QStringLiteral("Vítejte") && !c.movingTextShown;
         }},
        {"precision", [](BoardModel& m) { m.setPrecision(Precision::Thousandths); },
         [](const BoardContent& c) { return c.precision == Precision::Thousandths; }},
        {"clock",
         [](BoardModel& m) {
             m.startClock({1234, 1781337540000}, Precision::Thousandths);
         },
         [](const BoardContent& c) {
             return c.clockRunning && c.clock.monotonicMs == 1234 &&
                    c.clock.wallMs == 1781337540000 && c.clockPrecision == Precision::Thousandths;
         }},
    };
    // Each case gets its own Published and BoardModel, so a count of one belongs to that case
    // alone.
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Published out;
        BoardModel model(out);
        c.change(model);
        // ASSERT rather than EXPECT, because reading seen[0] below would go out of range if
        // nothing had been published.
        ASSERT_EQ(out.seen.size(), 1u);
        EXPECT_TRUE(c.shows(out.seen[0]));
        // The published content must equal the model's whole current content, not only the field
        // the change touched.
        EXPECT_EQ(out.seen[0], model.content());
        // The same change a second time leaves the content equal to what was published, so the
        // count must stay at one.
        c.change(model);
        EXPECT_EQ(out.seen.size(), 1u) << "nothing changed, nothing published";
    }
}

// change() hands the content to one callback for several edits, and the model publishes once after
// it returns rather than once per field.
TEST(BoardModel, ChangesMadeTogetherArePublishedTogether) {
    Published out;
    BoardModel model(out);
    model.setRow(0, QStringLiteral("Sání"), QStringLiteral("10,00"));
    model.setStartBanner(true);
    model.startClock({500, 1000}, Precision::Hundredths);
    // The setup calls each published on their own; clearing here leaves only the grouped change to
    // count.
    out.seen.clear();
    model.change([](BoardContent& c) {
        // Assigning {} empties every row's time, so rowsTaken() reports 0 afterwards.
        c.rows = {};
        c.startBanner = false;
        c.clockRunning = false;
    });
    ASSERT_EQ(out.seen.size(), 1u);
    EXPECT_EQ(out.seen[0].rowsTaken(), 0);
    EXPECT_FALSE(out.seen[0].startBanner);
    EXPECT_FALSE(out.seen[0].clockRunning);
    // The callback never touches c.clock, so the anchor {500, 1000} from startClock survives
    // clockRunning going false.
    EXPECT_EQ(out.seen[0].clock, (ClockAnchor{500, 1000})) << "the last start stays known";
}

// rowsTaken() counts from row 0 up to the first row whose time is empty. With rows 0, 1 and 3
// filled, the empty row 2 stops the count at 2, and filling row 2 makes 0 to 3 unbroken, giving 4.
TEST(BoardContent, RowsAreTakenInOrderUpToTheFirstEmptyOne) {
    BoardContent c;
    EXPECT_EQ(c.rowsTaken(), 0);
    c.rows[0].time = QStringLiteral("1,00");
    c.rows[1].time = QStringLiteral("2,00");
    c.rows[3].time = QStringLiteral("4,00");
    EXPECT_EQ(c.rowsTaken(), 2);
    c.rows[2].time = QStringLiteral("3,00");
    EXPECT_EQ(c.rowsTaken(), 4);
    // rowTimes() is indexed by row, so index 3 holds the time set on rows[3].
    EXPECT_EQ(c.rowTimes()[3], QStringLiteral("4,00"));
}

} // namespace
} // namespace zorvat
