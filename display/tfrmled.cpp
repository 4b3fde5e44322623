// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfrmled.h"

#include "board_measure.h"
#include "text_strip.h"
#include "ui_fonts.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace zorvat {

// The window is a child of its owner but a top-level window of its own; everything on it is built
// here once, and PrekresliLED later gives the labels their real fonts and places.
TfrmLED::TfrmLED(QWidget* owner) : QWidget(owner, Qt::Window), measure_(boardTextMeasure()) {
    setObjectName(QStringLiteral("frmLED"));
    // No caption of its own; an empty title would make Qt show the program's name instead.
    setWindowTitle(QStringLiteral(" "));
    // Closing the main window ends the program even while the board is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Black behind everything: wherever no label or strip covers the window, its own background
    // shows.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    const QColor yellow(255, 255, 0), red(255, 0, 0), lime(0, 255, 0), aqua(0, 255, 255);
    // Stays hidden until PrekresliLED has given it the team name and a layout.
    lblSDH = boardLabel("lblSDH", yellow, Qt::AlignHCenter | Qt::AlignTop);
    lblSDH->hide();
    // Caption labels align left and time labels align right, so each row's caption and time sit at
    // the two ends of the row.
    lblM0 = boardLabel("lblM0", red, Qt::AlignLeft | Qt::AlignTop);
    lblM1 = boardLabel("lblM1", red, Qt::AlignLeft | Qt::AlignTop);
    lblM2 = boardLabel("lblM2", red, Qt::AlignLeft | Qt::AlignTop);
    lblMR = boardLabel("lblMR", red, Qt::AlignLeft | Qt::AlignTop);
    lblCas0 = boardLabel("lblCas0", lime, Qt::AlignRight | Qt::AlignTop);
    lblCas1 = boardLabel("lblCas1", lime, Qt::AlignRight | Qt::AlignTop);
    lblCas2 = boardLabel("lblCas2", lime, Qt::AlignRight | Qt::AlignTop);
    lblCas3 = boardLabel("lblCas3", lime, Qt::AlignRight | Qt::AlignTop);
    // Used only for its text, font and size while the layout is computed; it is never shown.
    lblpom = boardLabel("lblpom", aqua, Qt::AlignHCenter | Qt::AlignTop);
    lblpom->hide();

    DXDraw = new TextStrip(this);

    // Hidden until the content asks for the banner; PrekresliLED places it under the team name.
    pnlStart = new QLabel(QStringLiteral("START"), this);
    pnlStart->setObjectName(QStringLiteral("pnlStart"));
    pnlStart->setAlignment(Qt::AlignCenter);
    pnlStart->setFont(uiFontPt(QStringLiteral("Tahoma"), 72, true));
    pnlStart->setAutoFillBackground(true);
    QPalette banner = pnlStart->palette();
    banner.setColor(QPalette::Window, Qt::red);
    banner.setColor(QPalette::WindowText, Qt::white);
    pnlStart->setPalette(banner);
    pnlStart->hide();
}

void TfrmLED::boardChanged(const BoardContent& board) {
    // The old content is kept only for comparing, so a change redoes just the parts that differ.
    // For example, a new moving text alone leaves the rows and the layout untouched.
    const BoardContent before = std::exchange(content_, board);
    if (board.rows != before.rows)
        showRows();
    if (board.startBanner != before.startBanner)
        pnlStart->setVisible(board.startBanner);
    // Gets whether the strip was shown before: if it was hidden, the text restarts from the right
    // edge.
    if (board.movingText != before.movingText || board.movingTextShown != before.movingTextShown)
        showMovingText(before.movingTextShown);
    // The caption column is as wide as the longest caption, so a new caption or team name needs a
    // new layout. A hidden window waits for the next PrekresliLED().
    if ((board.team != before.team || board.captions != before.captions) && isVisible())
        PrekresliLED();
}

void TfrmLED::showRows() {
    // Index r follows the order of captionLabels() and timeLabels(); an untaken row's empty
    // strings blank its labels.
    for (int r = 0; r < 4; ++r) {
        captionLabels()[r]->setText(content_.rows[r].caption);
        timeLabels()[r]->setText(content_.rows[r].time);
    }
}

// Fonts are sized to the window, so every resize lays the board out again.
void TfrmLED::resizeEvent(QResizeEvent*) {
    PrekresliLED();
}

void TfrmLED::keyPressEvent(QKeyEvent* e) {
    // Accepted after forwarding, so the key goes no further.
    emit keyPressed(*e);
    e->accept();
}

void TfrmLED::closeEvent(QCloseEvent* e) {
    // Ignoring the close keeps the window and its content; it is only hidden.
    e->ignore();
    hide();
    emit closedByUser();
}

// The labels are children of this window, which owns them. They start in a small Arial font that
// PrekresliLED replaces.
QLabel* TfrmLED::boardLabel(const char* name, const QColor& colour, Qt::Alignment align) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    // Team names and captions are typed by the user: "<" is a character, not markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    l->setFont(uiFontPt(QStringLiteral("Arial"), 8, true));
    // Filled black, so a label clears what it covered when its text gets shorter.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

} // namespace zorvat
