// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <functional>

namespace zorvat {

struct TextSize {
    int width;
    int height;
};

// The size of one line of text in bold Arial at a point size.
using MeasureText = std::function<TextSize(const QString& text, int pointSize)>;

// Where the board's parts go for one window size and set of texts.
struct BoardLayout {
    int teamPt;       // font size of the team name row
    int hS;           // height of the team name row
    int f;            // font size of the four rows, never below 1
    int wC;           // width of the caption column
    int wT;           // width of the time column ("000,000")
    int hR;           // height of one row
    int columns = 1;  // 2: rows 1 and 2 on the left half, 3 and 4 on the right
    int stripH = 80;  // height of the moving-text strip
    int stripPt = 50; // font size of the moving text
};

// Where row k (1 to 4) of a board W wide puts its caption and its time.
struct RowPlace {
    QRect caption;
    QRect time;
};
RowPlace rowPlace(const BoardLayout& l, int W, int k);

// The top of the moving-text strip, below the rows.
int stripTop(const BoardLayout& l);

// The largest row font size the search tries; beyond it a window counts as full, so a huge
// window cannot keep the search going.
inline constexpr int kLargestRowPoints = 2000;

// Rows below this size count as not fitting: the name and the strip then give up height.
inline constexpr int kSmallestReadablePoints = 6;

// The time that sets the width of the time column.
inline const QString kWidestTime = QStringLiteral("000,000");

// Lays out a board window of outer size W x H. The row font is four points below the first
// size at which a time and the longest caption no longer fit side by side, or a row no longer
// fits a quarter of the height left below the team name. Empty texts are measured as one space.
// Nothing is cut where that fits; otherwise (small LED walls):
// - a team name wider than the window gets the largest size at which it fits;
// - when the rows would get less than kSmallestReadablePoints, the team name and the strip
//   take at most a quarter of the height each, and the rows the largest size that fits what
//   is left;
// - on a wall more than twice as wide as high, the rows stand in two columns when that makes
//   them larger.
// A window too small even for 1 point gets rows at 1 point, cut at the window's edges.
BoardLayout computeBoardLayout(int W, int H, const QString& teamName, const QString& longestCaption,
                               const MeasureText& measure);

// The caption with the most characters; of equally long ones the first.
QString longestCaption(const QString& m0, const QString& m1, const QString& m2, const QString& mr);

} // namespace zorvat
