// SPDX-License-Identifier: GPL-3.0-or-later
// Back to the moment after start-up, for a harness that serves many runs with one pair of
// windows.
#include "settings_file.h"
#include "tfrmcas.h"
#include "tfrmled.h"
#include "time_surface.h"

namespace zorvat {

// Everything a port pick, the device, the companion or the timekeeper can change goes back
// to how start-up leaves it, the settings file read again; the port list stays as probed.
void TfrmCas::resetToIntro() {
    // First, so that leaving the moving text's box cannot start it again below.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    s_.serial.close();
    for (Timer* t : {tmrInWait.get(), tmrVyprs.get(), tmrReconnect.get(), tmrDeferred.get(),
                     tmrDropNotice.get()})
        t->setEnabled(false);
    setLinkShown(true);
    dropNotice->hide();

    // The attempt's own reset clears the rows, the banner and the timers of an attempt.
    reset_cas();
    state_ = HubState{};
    board_.change([](BoardContent& c) { c.clock = {}; });
    tmrCas->setEnabled(false);
    btnAutomat->setEnabled(false);
    DXCas1->show();

    resumeChoice->hide();
    showStartCaptions();
    for (AutoSizeLabel* l : {lblM0C, lblM1C, lblM2C, lblMRC})
        l->setText(QString());
    CBCas->clear();
    CBCas->addItem(QString());
    CBCas->setCurrentIndex(0);
    btnDel->setEnabled(false);
    edtSDH->clear();
    edtText->clear();

    SB_zobr->setChecked(false);
    frmLED_->hide();
    board_.setMovingText(QString(), true);

    // Start-up again: settings, version step, intro state; then the board's settings.
    CBverze->setCurrentIndex(0);
    CBFormat->setCurrentIndex(0);
    CBUvod->setCurrentIndex(-1);
    showIntro();
    readBoardSettings(SettingsFile(settingsPath_));
    frmLED_->PrekresliLED();
}

} // namespace zorvat
