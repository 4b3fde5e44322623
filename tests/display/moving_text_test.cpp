// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "qt_printers.h"
#include "text_strip.h"
#include "tfrmled.h"

#include <gtest/gtest.h>

namespace zorvat {
namespace {

class MovingText : public testing::Test {
protected:
    MovingText() {
        board.resize(462, 328);
        board.show();
    }

    // The text as the main window hands it over when its box is left: hidden while edited,
    // then shown.
    void startMovingText(const QString& text) {
        content.movingText = text;
        content.movingTextShown = false;
        board.boardChanged(content);
        content.movingTextShown = true;
        board.boardChanged(content);
    }
    TextStrip* strip() const { return childOfType<TextStrip>(board); }

    TfrmLED board{nullptr};
    BoardContent content;
};

struct RunCase {
    QString text;
    int lowestLeft; // the last frame before the text starts again
};

// The text moves one pixel per step from the strip's right edge to 35 pixels per character
// past its left edge, then starts again at the right edge.
TEST_F(MovingText, RunsLeftAndWraps) {
    const RunCase cases[] = {{"ABCDEFGHIJ", -350}, {"", 0}, {"Ahoj", -140}};
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        startMovingText(c.text);
        const int width = strip()->width();
        ASSERT_EQ(width, board.frameGeometry().width());
        EXPECT_EQ(board.scrollPosition(), width);
        EXPECT_FALSE(strip()->isHidden());
        // One full run and the first frame of the next.
        const int frames = width - c.lowestLeft + 1;
        for (int i = 0; i < frames; ++i) {
            board.movingTextStep();
            ASSERT_EQ(strip()->frameLeft(), width - i);
            ASSERT_EQ(strip()->frameText(), c.text);
        }
        EXPECT_EQ(board.scrollPosition(), width);
        board.movingTextStep();
        EXPECT_EQ(strip()->frameLeft(), width);
        EXPECT_EQ(board.scrollPosition(), width - 1);
    }
}

TEST_F(MovingText, EditingHidesTheStripAndLeavingRestartsIt) {
    startMovingText(QStringLiteral("Posuvný text"));
    board.movingTextStep();
    content.movingTextShown = false;
    board.boardChanged(content);
    EXPECT_TRUE(strip()->isHidden());
    startMovingText(QStringLiteral("Nový"));
    EXPECT_FALSE(strip()->isHidden());
    EXPECT_EQ(board.scrollPosition(), strip()->width());
    EXPECT_EQ(strip()->frameText(), QStringLiteral("Posuvný text"));
    board.movingTextStep();
    EXPECT_EQ(strip()->frameText(), QStringLiteral("Nový"));
}

// As with a back buffer, the text runs on while the board is hidden; only a strip without
// an area stands still.
TEST_F(MovingText, RunsWhileHiddenStandsWithoutArea) {
    startMovingText(QStringLiteral("Nový"));
    const int width = strip()->width();
    board.hide();
    board.movingTextStep();
    EXPECT_EQ(board.scrollPosition(), width - 1);
    strip()->resize(0, 80);
    board.movingTextStep();
    EXPECT_EQ(board.scrollPosition(), width - 1);
}

} // namespace
} // namespace zorvat
