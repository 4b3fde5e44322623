// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_layout.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace zorvat {

namespace {

// An empty label keeps the height of a line.
QString measurable(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

namespace {

// The first size from 1 up at which a time and the caption no longer fit side by side in
// width, or a row no longer fits rowHeight.
int firstTooLarge(int width, int rowHeight, const QString& caption, const MeasureText& measure) {
    int s = 1;
    for (; s <= kLargestRowPoints; ++s) {
        const TextSize time = measure(kWidestTime, s);
        if (time.width + measure(caption, s).width > width || rowHeight < time.height)
            break;
    }
    return s;
}

// The largest size from `from` down at which the text fits, and its size there; 1 when none
// does.
template <class Fits>
std::pair<int, TextSize> largestFitting(const QString& text, int from, const MeasureText& measure,
                                        Fits fits) {
    int pt = from;
    TextSize size = measure(text, pt);
    while (pt > 1 && !fits(size))
        size = measure(text, --pt);
    return {pt, size};
}

void measureRows(BoardLayout& l, const QString& caption, const MeasureText& measure) {
    const TextSize time = measure(kWidestTime, l.f);
    l.wC = measure(caption, l.f).width;
    l.wT = time.width;
    l.hR = time.height;
}

} // namespace

BoardLayout computeBoardLayout(int W, int H, const QString& teamName, const QString& longestCaption,
                               const MeasureText& measure) {
    BoardLayout l{};
    TextSize teamSize{};
    const QString team = measurable(teamName);
    const int namedPt = teamName.size() <= 25 ? 70 : 35;
    std::tie(l.teamPt, teamSize) =
        largestFitting(team, namedPt, measure, [&](TextSize t) { return t.width <= W; });
    l.hS = teamSize.height;

    const QString caption = measurable(longestCaption);
    const int s = firstTooLarge(W - 30, (H - 25 - l.hS - l.stripH) / 4, caption, measure);
    l.f = std::max(1, s - 4);
    if (l.f < kSmallestReadablePoints) {
        // The name and the strip leave the rows (next to) nothing: all three share the
        // height, each of name and strip taking at most a quarter of it.
        BoardLayout shared = l;
        const int room = std::max(0, H - 25);
        const int quarter = room / 4;
        const auto withinQuarter = [&](TextSize t) { return t.height <= quarter; };
        std::tie(shared.teamPt, teamSize) =
            largestFitting(team, shared.teamPt, measure, withinQuarter);
        shared.hS = teamSize.height;
        shared.stripH = std::min(shared.stripH, quarter);
        shared.stripPt =
            largestFitting(QStringLiteral(" "), shared.stripPt, measure, withinQuarter).first;
        const int rowHeight = (room - shared.hS - shared.stripH) / 4;
        shared.f = std::max(1, firstTooLarge(W - 30, rowHeight, caption, measure) - 1);
        if (shared.f >= l.f)
            l = shared;
    }
    measureRows(l, caption, measure);

    if (W > 2 * H) {
        const int s2 = firstTooLarge(W / 2 - 30, (H - 25 - l.hS - l.stripH) / 2, caption, measure);
        if (s2 - 4 > l.f) {
            l.f = s2 - 4;
            l.columns = 2;
            measureRows(l, caption, measure);
        }
    }
    return l;
}

RowPlace rowPlace(const BoardLayout& l, int W, int k) {
    const int rowsPerColumn = 4 / l.columns;
    const int column = (k - 1) / rowsPerColumn;
    const int left = column * (W / l.columns);
    const int top = l.hS + ((k - 1) % rowsPerColumn) * l.hR;
    return {QRect(left + 10, top, l.wC, l.hR), QRect(left + l.wC + 20, top, l.wT, l.hR)};
}

int stripTop(const BoardLayout& l) {
    return l.hS + (4 / l.columns) * l.hR;
}

QString longestCaption(const QString& m0, const QString& m1, const QString& m2, const QString& mr) {
    const QString* longest = &m0;
    for (const QString* m : {&m1, &m2, &mr}) {
        if (m->size() > longest->size())
            longest = m;
    }
    return *longest;
}

} // namespace zorvat
