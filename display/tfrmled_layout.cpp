// SPDX-License-Identifier: GPL-3.0-or-later
// The board's layout: the row font fills the window, rows and strip stack under the team name.
#include "text_strip.h"
#include "tfrmled.h"
#include "ui_fonts.h"

namespace zorvat {

namespace {

QFont boardFont(int pointSize) {
    return uiFontPt(QStringLiteral("Arial"), pointSize, true);
}

} // namespace

void TfrmLED::PrekresliLED() {
    const BoardContent& t = content_;
    const QSize outer = frameGeometry().size();
    const int W = outer.width();
    const QString caption =
        longestCaption(t.captions[0], t.captions[1], t.captions[2], t.captions[3]);
    const BoardLayout l = computeBoardLayout(W, outer.height(), t.team, caption, measure_);

    lblSDH->setText(t.team);
    lblSDH->setFont(boardFont(l.teamPt));
    lblSDH->setGeometry(0, 0, W, l.hS);
    lblSDH->show();

    pnlStart->setGeometry(0, l.hS, W, 120);

    // The measuring label is never shown; it keeps what was measured, as the rows do.
    lblpom->setText(caption);
    lblpom->setFont(boardFont(l.f));
    lblpom->resize(l.wC, l.hR);

    placeRow(1, lblM0, lblCas0, l);
    placeRow(2, lblM1, lblCas1, l);
    placeRow(3, lblM2, lblCas2, l);
    placeRow(4, lblMR, lblCas3, l);

    DXDraw->setGeometry(0, stripTop(l), W, l.stripH);
    DXDraw->setTextFont(boardFont(l.stripPt));
}

void TfrmLED::placeRow(int k, QLabel* caption, QLabel* time, const BoardLayout& l) {
    const QFont font = boardFont(l.f);
    const RowPlace at = rowPlace(l, frameGeometry().width(), k);
    caption->setFont(font);
    caption->setGeometry(at.caption);
    caption->show();
    time->setFont(font);
    time->setGeometry(at.time);
    time->show();
}

} // namespace zorvat
