// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_layout.h"
#include "controls.h"
#include "qt_printers.h"
#include "text_strip.h"
#include "tfrmled.h"
#include "ui_fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace zorvat {
namespace {

// Builds metrics from uiFontPt for Arial at the given point size with its third argument set to
// true, so every expected geometry below is measured with the same real fonts the board uses.
QFontMetrics boardMetrics(int pt) {
    return QFontMetrics(uiFontPt(QStringLiteral("Arial"), pt, true));
}

// Fixture with a parentless TfrmLED filled once through boardChanged; each test then resizes it
// and either calls PrekresliLED or shows it, so that layout is computed at the size under test.
class BoardWindow : public testing::Test {
protected:
    BoardWindow() {
        // Short enough for 70 pt in the smallest window below.
        texts.team = QStringLiteral("Dolní");
        // captions[2] is the longest caption, and the size test measures the caption column by it.
        texts.captions = {"Sání", "Koš", "Levý terč", "Rozdíl"};
        texts.rows = {
            {{"Sání", "12,34"}, {"Koš", "23,45"}, {"Levý terč", "31,02"}, {"Rozdíl", "1,17"}}};
        // Hands the content over before any layout, so the labels already hold their texts; tests
        // that change texts must call boardChanged again.
        board.boardChanged(texts);
    }
    // A label of the board, by its object name.
    QLabel* label(const char* name) const { return control<QLabel>(board, name); }
    // The strip has no object name here, so it is found by its type among the board's children.
    TextStrip* strip() const { return childOfType<TextStrip>(board); }

    TfrmLED board{nullptr};
    BoardContent texts;
};

class BoardSizes : public BoardWindow, public testing::WithParamInterface<QSize> {};

// Places are checked against the real fonts: rows at f + 3 points still fit, rows at f + 4
// do not.
TEST_P(BoardSizes, PlacesRowsBannerAndStrip) {
    const QSize size = GetParam();
    // A board that is never shown is laid out only by the explicit PrekresliLED call after the
    // resize.
    board.resize(size);
    board.PrekresliLED();
    const int W = size.width(), H = size.height();

    // With the short team name the team row stays at 70 pt in both sizes, so hS is the same height
    // the layout uses.
    const int hS = boardMetrics(70).height();
    EXPECT_EQ(label("lblSDH")->geometry(), QRect(0, 0, W, hS));
    EXPECT_EQ(label("lblSDH")->text(), texts.team);
    EXPECT_FALSE(label("lblSDH")->isHidden());
    EXPECT_EQ(label("lblSDH")->font().pointSize(), 70);
    // The start banner begins where the team row ends and lies over the first rows, which also
    // start at hS.
    EXPECT_EQ(label("pnlStart")->geometry(), QRect(0, hS, W, 120));

    // f is the row font size the layout chose; captions and times share it.
    const int f = label("lblM0")->font().pointSize();
    // Restates the layout's two limits: a 10 px left margin, 10 px between caption and time and 10
    // px at the right, so caption plus widest time must fit W - 30; and four rows must fit the
    // height left after a 25 px bottom margin, the team row and the 80 px strip.
    const auto fits = [&](int pt) {
        const QFontMetrics fm = boardMetrics(pt);
        return fm.horizontalAdvance(kWidestTime) + fm.horizontalAdvance(texts.captions[2]) <=
                   W - 30 &&
               (H - 25 - hS - 80) / 4 >= fm.height();
    };
    // Together these pin f to exactly three points below the largest size that fits, not merely to
    // any size that fits.
    EXPECT_TRUE(fits(f + 3));
    EXPECT_FALSE(fits(f + 4));

    const QFontMetrics fm = boardMetrics(f);
    const int wC = fm.horizontalAdvance(texts.captions[2]), wT = fm.horizontalAdvance(kWidestTime);
    const int hR = fm.height();
    QLabel* caps[] = {label("lblM0"), label("lblM1"), label("lblM2"), label("lblMR")};
    QLabel* tims[] = {label("lblCas0"), label("lblCas1"), label("lblCas2"), label("lblCas3")};
    const QStringList times{"12,34", "23,45", "31,02", "1,17"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Rows stack from hS without gaps, each hR high; the time column starts 10 px after the
        // widest caption.
        EXPECT_EQ(caps[k]->geometry(), QRect(10, hS + k * hR, wC, hR));
        EXPECT_EQ(tims[k]->geometry(), QRect(wC + 20, hS + k * hR, wT, hR));
        EXPECT_EQ(tims[k]->font().pointSize(), f);
        EXPECT_EQ(tims[k]->text(), times[k]);
        EXPECT_FALSE(caps[k]->isHidden());
        EXPECT_FALSE(tims[k]->isHidden());
    }
    EXPECT_EQ(label("lblM2")->text(), QStringLiteral("Levý terč"));
    // The strip sits right under the fourth row, not at the window's bottom, and spans the full
    // width at 80 px.
    EXPECT_EQ(strip()->geometry(), QRect(0, hS + 4 * hR, W, 80));
    EXPECT_EQ(label("lblpom")->text(), texts.captions[2]);
    // lblpom holds the longest caption but stays hidden, so it takes no room on the board.
    EXPECT_TRUE(label("lblpom")->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardSizes, testing::Values(QSize(462, 328), QSize(1920, 1080)),
                         [](const auto& info) {
                             // Names the instances by size, for example 462x328 and 1920x1080.
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

TEST_F(BoardWindow, LongTeamNameGetsTheSmallRow) {
    // 26 characters are too wide for 70 pt at this width, so the team row drops to 35 pt.
    texts.team = QString(26, QLatin1Char('X'));
    board.boardChanged(texts);
    // Wide enough for the name at 35 pt.
    board.resize(1000, 328);
    board.PrekresliLED();
    EXPECT_EQ(label("lblSDH")->font().pointSize(), 35);
    EXPECT_EQ(label("lblSDH")->height(), boardMetrics(35).height());
    // The rows then start right under the shorter team row, so the lower team font gives the rows
    // more height.
    EXPECT_EQ(label("lblM0")->y(), boardMetrics(35).height());
}

// Small and odd LED walls: no text is cut, neither the team name nor a row nor the strip.
TEST_F(BoardWindow, SmallWallsCutNoText) {
    texts.team = QStringLiteral("SDH Horní Sulkov");
    board.boardChanged(texts);
    for (const QSize wall : {QSize(1280, 384), QSize(384, 192), QSize(192, 96)}) {
        SCOPED_TRACE(testing::Message() << wall.width() << "x" << wall.height());
        board.resize(wall);
        board.PrekresliLED();
        const QLabel* team = label("lblSDH");
        EXPECT_LE(QFontMetrics(team->font()).horizontalAdvance(texts.team), wall.width());
        // QRect::bottom() is y + height - 1, so this allows the team row to touch the first row
        // but not overlap it; the same holds for the row and strip checks below.
        EXPECT_LE(team->geometry().bottom(), label("lblM0")->y() - 1);
        for (const char* row : {"lblM0", "lblM1", "lblM2", "lblMR", "lblCas0", "lblCas3"}) {
            const QLabel* l = label(row);
            EXPECT_LE(l->geometry().right(), wall.width() - 1) << row;
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << row;
            EXPECT_LE(l->geometry().bottom(), strip()->y() - 1) << row;
        }
        // The strip must end above the 25 px bottom margin.
        EXPECT_LE(strip()->geometry().bottom(), wall.height() - 25 - 1);
        // Where there is room for readable rows, the name leaves it to them.
        if (wall.height() >= 192) {
            // The 192 x 96 wall is exempt, as it has too little height for readable rows.
            EXPECT_GE(label("lblCas0")->font().pointSize(), kSmallestReadablePoints);
        }
    }
    // At 1280 x 384 the rows stand in two columns and use the width.
    board.resize(1280, 384);
    board.PrekresliLED();
    // With two columns the third caption starts in the right half.
    EXPECT_GT(label("lblM2")->x(), 640);
    EXPECT_GT(label("lblCas3")->geometry().right(), 640 + 1280 / 4);
}

TEST_F(BoardWindow, ShowsTypedMarkupAsTyped) {
    // The unclosed tag must not be dropped or parsed either.
    texts.team = QStringLiteral("<b>SDH</b> <i>");
    board.boardChanged(texts);
    board.resize(1200, 800);
    board.PrekresliLED();
    // As markup it would show "SDH " alone, far narrower.
    EXPECT_GE(label("lblSDH")->sizeHint().width(),
              boardMetrics(label("lblSDH")->font().pointSize()).horizontalAdvance(texts.team));
}

TEST_F(BoardWindow, ResizingLaysOutAgain) {
    board.resize(462, 328);
    // Shown without PrekresliLED: from here on the layout follows the resize events alone.
    board.show();
    const int smallFont = label("lblM0")->font().pointSize();
    // The board spans the outer width, frame included.
    EXPECT_EQ(strip()->width(), board.frameGeometry().width());
    board.resize(1200, 900);
    EXPECT_EQ(strip()->width(), board.frameGeometry().width());
    EXPECT_EQ(label("lblSDH")->width(), board.frameGeometry().width());
    EXPECT_GE(label("lblSDH")->width(), 1200);
    // The bigger window must choose a larger row font, not only stretch the labels.
    EXPECT_GT(label("lblM0")->font().pointSize(), smallFont);
}

TEST_F(BoardWindow, ForwardsEveryKey) {
    std::vector<std::pair<int, Qt::KeyboardModifiers>> got;
    // Records each forwarded key with its modifiers, in the order they arrive.
    QObject::connect(&board, &TfrmLED::keyPressed,
                     [&](const QKeyEvent& e) { got.emplace_back(e.key(), e.modifiers()); });
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Space, Qt::NoModifier},
                                                          {Qt::Key_A, Qt::ShiftModifier},
                                                          {Qt::Key_F2, Qt::ControlModifier}};
    for (const auto& [key, mods] : keys) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&board, &e);
    }
    // Keys with and without modifiers, including a function key, each reach keyPressed exactly
    // once.
    ASSERT_EQ(got.size(), 3u);
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], keys[i]);
}

TEST_F(BoardWindow, CloseHidesAndTellsTheMainWindow) {
    int closed = 0;
    QObject::connect(&board, &TfrmLED::closedByUser, [&] { ++closed; });
    board.show();
    // Closing only hides the board, emits closedByUser once, and leaves it able to be shown again.
    board.close();
    EXPECT_TRUE(board.isHidden());
    EXPECT_EQ(closed, 1);
    board.show();
    EXPECT_TRUE(board.isVisible());
}

} // namespace
} // namespace zorvat
