// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempt_events.h"
#include "board_content.h"
#include "board_layout.h"

#include <QLabel>
#include <QWidget>
#include <array>

class QKeyEvent;

namespace zorvat {

class TextStrip;

// The board window for a large LED display: team name, four split rows, the START banner
// and the moving-text strip, rendered from the board's content as it changes. Created
// hidden; closing it only hides it.
class TfrmLED : public QWidget, public AttemptEvents {
    Q_OBJECT

public:
    explicit TfrmLED(QWidget* owner);

    // Rows, banner and strip follow at once; the team name and the layout follow while the
    // window is shown, or at the next PrekresliLED().
    void boardChanged(const BoardContent& board) override;

    // Lays the board out for its outer size and the content's team name and captions. Only
    // the team name label gets a new text; the rows keep theirs.
    void PrekresliLED();

    // One frame of the moving text, one pixel further left; after the text has run out past
    // the left edge it starts again beyond the right edge.
    void movingTextStep();
    // The x position of the moving text's left edge in the strip.
    int scrollPosition() const { return scroll; }

signals:
    // Keys go to the main window, so a split can be taken with the board active.
    void keyPressed(const QKeyEvent& event);
    // The user closed the window (it is hidden, not destroyed).
    void closedByUser();

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* boardLabel(const char* name, const QColor& colour, Qt::Alignment align);
    void placeRow(int k, QLabel* caption, QLabel* time, const BoardLayout& l);
    void showRows();
    void showMovingText(bool wasShown);
    std::array<QLabel*, 4> captionLabels() const { return {lblM0, lblM1, lblM2, lblMR}; }
    std::array<QLabel*, 4> timeLabels() const { return {lblCas0, lblCas1, lblCas2, lblCas3}; }

    QLabel* lblSDH;
    QLabel* lblM0;
    QLabel* lblM1;
    QLabel* lblM2;
    QLabel* lblMR;
    QLabel* lblCas0;
    QLabel* lblCas1;
    QLabel* lblCas2;
    QLabel* lblCas3;
    QLabel* lblpom;
    TextStrip* DXDraw;
    QLabel* pnlStart;

    BoardContent content_;
    // The moving text as the strip runs it, and the x position of its left edge.
    QString Scrolly;
    int scroll = 0;
    MeasureText measure_;
};

} // namespace zorvat
