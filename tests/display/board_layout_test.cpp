// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_layout.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zorvat {
namespace {

// One pixel per character and point, two pixels of line height per point: every figure
// below can be worked out by hand.
TextSize fakeMeasure(const QString& text, int pt) {
    return {static_cast<int>(text.size()) * pt, 2 * pt};
}

struct LayoutCase {
    const char* what;
    int W, H;
    QString team, caption;
    BoardLayout expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class BoardLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(BoardLayoutTable, FindsFontAndColumns) {
    const LayoutCase& c = GetParam();
    const BoardLayout l = computeBoardLayout(c.W, c.H, c.team, c.caption, fakeMeasure);
    EXPECT_EQ(l.teamPt, c.expected.teamPt);
    EXPECT_EQ(l.hS, c.expected.hS);
    EXPECT_EQ(l.f, c.expected.f);
    EXPECT_EQ(l.wC, c.expected.wC);
    EXPECT_EQ(l.wT, c.expected.wT);
    EXPECT_EQ(l.hR, c.expected.hR);
    EXPECT_EQ(l.columns, c.expected.columns);
    EXPECT_EQ(l.stripH, c.expected.stripH);
    EXPECT_EQ(l.stripPt, c.expected.stripPt);
}

const QString k25 = QString(25, QLatin1Char('T'));
const QString k26 = QString(26, QLatin1Char('T'));

// Height-bound at 462 x 328: a quarter of 328-25-140-80 is 20, so 10 pt (20 px) still fits
// and 11 pt stops. Width-bound at 200 wide with 3 caption characters: 17 pt takes exactly
// 170 = 200-30 and fits, 18 pt stops. The team names of 25 and 26 characters get a window
// wide enough for them (1750 and 910 px): a quarter of 1000-25-140-80 is 188, so 95 pt stops.
//
// Small LED walls, with a team name of 10 characters:
// - 462 x 328, 16 characters: 28 pt is the largest name that fits 462.
// - 384 x 192: the name fits at 38 pt, but then a quarter of 192-25-76-80 is 2 px, no room
//   for rows; name and strip take at most a quarter of 167 (41 px): 20 pt each; the rows a
//   quarter of 167-40-41 = 21 px: 10 pt, the largest that fits.
// - 192 x 96: the same with 71 px: name and strip 8 pt (17 px), rows a quarter of 38: 4 pt.
// - 1280 x 384: the specified layout fits at 14 pt in one column (a quarter of 139 is 34);
//   two columns of two rows give half of 139 (69 px) and 610 px of width: 31 pt.
const QString kSulkov = QStringLiteral("SDH Sulkov");
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardLayoutTable,
    testing::Values(
        LayoutCase{"height bound", 462, 328, "", "Sání", {70, 140, 7, 28, 49, 14}},
        LayoutCase{"width bound", 200, 1000, "", "abc", {70, 140, 14, 42, 98, 28}},
        LayoutCase{"25-char team at 70 pt", 1800, 1000, k25, "Sání", {70, 140, 91, 364, 637, 182}},
        LayoutCase{"26-char team at 35 pt", 1800, 1000, k26, "Sání", {35, 70, 100, 400, 700, 200}},
        LayoutCase{"empty caption is a space", 462, 328, "Tým", "", {70, 140, 7, 7, 49, 14}},
        LayoutCase{"too small for 1 pt", 10, 10, "", "abc", {1, 2, 1, 3, 7, 2, 1, 0, 1}},
        LayoutCase{"negative size", -5, -5, "", "", {1, 2, 1, 1, 7, 2, 1, 0, 1}},
        LayoutCase{"team name fitted to the width",
                   462,
                   328,
                   QStringLiteral("SDH Horní Sulkov"),
                   "Sání",
                   {28, 56, 17, 68, 119, 34}},
        LayoutCase{"384 x 192", 384, 192, kSulkov, "Sání", {20, 40, 10, 40, 70, 20, 1, 41, 20}},
        LayoutCase{"192 x 96", 192, 96, kSulkov, "Sání", {8, 16, 4, 16, 28, 8, 1, 17, 8}},
        LayoutCase{"1280 x 384", 1280, 384, kSulkov, "Sání", {70, 140, 31, 124, 217, 62, 2}}),
    [](const auto& info) { return std::to_string(info.index); });

// On every wall, whatever its shape, no text is cut: the team name, each row and the strip
// lie within the window's client area (outer size less 25 px of title bar).
TEST(BoardLayout, NothingIsCutOnSmallOrOddWalls) {
    const QSize walls[] = {{1280, 384}, {384, 192}, {192, 96},  {462, 328},
                           {640, 128},  {96, 192},  {3840, 256}};
    for (const QSize wall : walls) {
        for (const QString& team : {QString(), kSulkov, QString(30, QLatin1Char('W'))}) {
            SCOPED_TRACE(testing::Message()
                         << wall.width() << "x" << wall.height() << " " << team.size());
            const int W = wall.width(), H = wall.height();
            const BoardLayout l = computeBoardLayout(W, H, team, "Sání", fakeMeasure);
            EXPECT_LE(fakeMeasure(team.isEmpty() ? " " : team, l.teamPt).width, W);
            EXPECT_LE(stripTop(l) + l.stripH, H - 25);
            // The strip's own size needs no fitting; a smaller one gets a smaller text.
            if (l.stripH < 80) {
                EXPECT_LE(fakeMeasure(" ", l.stripPt).height, l.stripH);
            }
            for (int k = 1; k <= 4; ++k) {
                const RowPlace at = rowPlace(l, W, k);
                EXPECT_LE(at.time.right(), W - 1) << k;
                EXPECT_GE(at.caption.top(), l.hS) << k;
                EXPECT_LE(at.caption.bottom(), stripTop(l) - 1) << k;
                EXPECT_FALSE(at.caption.intersects(at.time)) << k;
            }
        }
    }
}

// Two columns: rows 1 and 2 on the left half, 3 and 4 on the right, the strip below row 2.
TEST(BoardLayout, TwoColumnsPlaceRowsByHalves) {
    const BoardLayout l = computeBoardLayout(1280, 384, kSulkov, "Sání", fakeMeasure);
    ASSERT_EQ(l.columns, 2);
    EXPECT_EQ(rowPlace(l, 1280, 1).caption, QRect(10, 140, 124, 62));
    EXPECT_EQ(rowPlace(l, 1280, 2).time, QRect(144, 202, 217, 62));
    EXPECT_EQ(rowPlace(l, 1280, 3).caption, QRect(650, 140, 124, 62));
    EXPECT_EQ(rowPlace(l, 1280, 4).time, QRect(784, 202, 217, 62));
    EXPECT_EQ(stripTop(l), 264);
}

TEST(BoardLayout, EmptyTextsAreMeasuredAsOneSpace) {
    QStringList asked;
    const auto recording = [&](const QString& text, int pt) {
        asked << text;
        return fakeMeasure(text, pt);
    };
    computeBoardLayout(462, 328, QString(), QString(), recording);
    EXPECT_FALSE(asked.contains(QString()));
    EXPECT_TRUE(asked.contains(QStringLiteral(" ")));
    EXPECT_TRUE(asked.contains(kWidestTime));
}

// Once one limit holds the rows, growing the window along the other axis changes nothing,
// until a wall more than twice as wide as high takes the rows in two columns.
TEST(BoardLayout, GrowingAlongTheFreeAxisKeepsTheFont) {
    for (const int W : {462, 600, 656})
        EXPECT_EQ(computeBoardLayout(W, 328, "", "Sání", fakeMeasure).f, 7) << W;
    for (const int W : {1000, 3840, 100000}) {
        const BoardLayout l = computeBoardLayout(W, 328, "", "Sání", fakeMeasure);
        EXPECT_EQ(l.columns, 2) << W;
        EXPECT_EQ(l.f, 17) << W;
    }
    for (const int H : {1000, 2160, 10000, 100000})
        EXPECT_EQ(computeBoardLayout(200, H, "", "abc", fakeMeasure).f, 14) << H;
}

TEST(BoardLayout, HugeWindowStopsAtTheLargestSize) {
    int calls = 0;
    const auto counting = [&](const QString& text, int pt) {
        ++calls;
        return fakeMeasure(text, pt);
    };
    const BoardLayout l = computeBoardLayout(1'000'000'000, 1'000'000'000, "", "a", counting);
    EXPECT_EQ(l.f, kLargestRowPoints - 3);
    EXPECT_LE(calls, 2 * kLargestRowPoints + 3);
}

struct CaptionCase {
    QString m0, m1, m2, mr, longest;
};

TEST(BoardLayout, LongestCaptionByCharactersFirstOnTies) {
    const CaptionCase cases[] = {
        {"a", "bb", "cc", "d", "bb"},
        {"", "", "", "", ""},
        {"", "", "", "xyz", "xyz"},
        // Four characters, six bytes in UTF-8.
        {"Sání", "abcde", "", "", "abcde"},
        {"abc", "Sání", "", "", "Sání"},
    };
    for (const CaptionCase& c : cases)
        EXPECT_EQ(longestCaption(c.m0, c.m1, c.m2, c.mr), c.longest) << c.m0.toStdString();
}

} // namespace
} // namespace zorvat
