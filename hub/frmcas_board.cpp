// SPDX-License-Identifier: GPL-3.0-or-later
// The board window from the main window's side: showing it, its captions, the moving text,
// and the frame tick that draws the running time.
#include "running_time.h"
#include "tfrmcas.h"
#include "tfrmled.h"
#include "time_surface.h"

#include <QKeyEvent>
#include <QMenu>

namespace zorvat {

void TfrmCas::connectBoard() {
    connect(frmLED_.get(), &TfrmLED::keyPressed, this,
            [this](const QKeyEvent& e) { keyPressedElsewhere(e); });
    connect(frmLED_.get(), &TfrmLED::closedByUser, this, [this] { SB_zobr->setChecked(false); });
}

void TfrmCas::SB_zobrClick() {
    if (SB_zobr->isChecked()) {
        frmLED_->show();
        frmLED_->PrekresliLED();
    } else {
        frmLED_->hide();
    }
}

// The button keeps its place and its click; the menu is on its right button.
void TfrmCas::setNetworkBoardDialog(std::function<void()> open) {
    SB_zobr->setToolTip(QStringLiteral("Pravým tlačítkem: tabule v síti (prohlížeče, přenos, "
                                       "telefony)"));
    SB_zobr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SB_zobr, &QPushButton::customContextMenuRequested, this,
            [this, open = std::move(open)](const QPoint& at) {
                auto* menu = new QMenu(this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->addAction(QStringLiteral("Tabule v síti…"), this, open);
                menu->popup(SB_zobr->mapToGlobal(at));
            });
}

// The team name and the caption boxes, as the board lays them out.
void TfrmCas::captionChanged() {
    board_.change([this](BoardContent& c) {
        c.team = edtSDH->text();
        c.captions = {edtM0->text(), edtM1->text(), edtM2->text(), edtMR->text()};
    });
}

void TfrmCas::edtTextEnter() {
    state_.t_posun = false;
    board_.setMovingText(board_.content().movingText, false);
}

void TfrmCas::edtTextExit() {
    board_.setMovingText(edtText->text(), true);
    state_.t_posun = true;
    tmrCas->setEnabled(true);
}

// The START banner goes two seconds after it is shown, or sooner when hidden.
void TfrmCas::setStartBanner(bool shown) {
    tmrStart->setEnabled(shown);
    board_.setStartBanner(shown);
}

void TfrmCas::tmrCas1Timer() {
    if (state_.t_cas) {
        qint64 e = s_.clock.monotonicMs() - state_.startMonotonicMs;
        if (e > state_.maxTime()) {
            setClockRunning(false);
            DXCas1->hide();
            e = state_.maxTime();
        }
        const QString text = runningTimeText(e, runningPrecision() == Precision::Hundredths);
        lblCas->setText(text);
        if (DXCas1->canDraw())
            DXCas1->drawFrame(text);
    }
    if (state_.t_posun)
        frmLED_->movingTextStep();
    if (!state_.t_cas && !state_.t_posun)
        tmrCas->setEnabled(false);
}

} // namespace zorvat
