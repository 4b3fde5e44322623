// SPDX-License-Identifier: GPL-3.0-or-later
// The reset between attempts, the preparation countdown and the rotation of earlier times.
#include "course.h"
#include "device_settings.h"
#include "tfrmcas.h"
#include "time_surface.h"

namespace zorvat {

void TfrmCas::reset_cas() {
    state_.t_cas = false;
    tmrOdpocet->setEnabled(false);
    lblCas->setText(QString());
    lblCasD->setText(QString());
    state_.casu = 1;
    tmrPrep->setEnabled(false);
    for (QLabel* l : {lblM0C, lblM1C, lblM2C, lblMRC})
        l->hide();
    tmrStart->setEnabled(false);
    board_.change([](BoardContent& c) {
        c.rows = {};
        c.startBanner = false;
        c.clockRunning = false;
    });
    setCaptionEditsEnabled(true);
    setAutomaticStage(AutomaticStage::Ready);
    btnAutomat->setEnabled(true);
    DXCas1->hide();
    events_.reset();
}

// The running time runs or stands; the board's content carries the start with it.
void TfrmCas::setClockRunning(bool on) {
    state_.t_cas = on;
    if (on)
        board_.startClock({state_.startMonotonicMs, state_.StartKQ.toMSecsSinceEpoch()},
                          runningPrecision());
    else
        board_.stopClock();
}

void TfrmCas::loadCountdown() {
    const Preparation configured = preparationOf(lblPriprava->text());
    state_.pripravaM = configured.minutes;
    state_.pripravaS = configured.seconds;
    lblCas->setText(QString::number(state_.pripravaM) +
                    (state_.pripravaS ? QStringLiteral(",30 ") : QStringLiteral(",00 ")));
    tmrOdpocet->setEnabled(true);
    events_.preparationStarted();
}

void TfrmCas::tmrOdpocetTimer() {
    if (--state_.pripravaS < 0) {
        --state_.pripravaM;
        state_.pripravaS = 59;
        if (state_.pripravaM < 0)
            tmrOdpocet->setEnabled(false);
    }
    if (!tmrOdpocet->isEnabled()) {
        lblCas->setText(QString());
        return;
    }
    lblCas->setText(QStringLiteral("%1,%2 ")
                        .arg(state_.pripravaM)
                        .arg(state_.pripravaS, 2, 10, QLatin1Char('0')));
}

// The time count is read again at each wrap. Should a settings change leave a count below 2,
// the wrap would reach slot 0, so the rotation stops where it is; with 2 it keeps showing
// slot 1. A redisplay or a completion may have set pcas to 0 or 1 while the rotation ran on:
// that wraps too, so no slot 0 is ever shown.
void TfrmCas::tmrPrepTimer() {
    if (state_.pcas > 1) {
        --state_.pcas;
    } else {
        const int count = slotCount(state_.nast[0]);
        if (count < 2) {
            tmrPrep->setEnabled(false);
            return;
        }
        state_.pcas = static_cast<std::uint8_t>(count - 1);
    }
    lblCasD->setText(CasToStr(state_.pcas, true));
}

} // namespace zorvat
