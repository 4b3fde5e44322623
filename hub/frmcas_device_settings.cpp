// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the device's settings bytes in the time panel.
#include "device_settings.h"
#include "tfrmcas.h"

namespace zorvat {

void TfrmCas::Nastav_uPC() {
    // Each optional part of the decoded view that is empty leaves its label with the text it
    // already had.
    const DeviceSettingsView v = decodeDeviceSettings(state_.nast, state_.verze, edition_);
    lblNCas->setVisible(v.timeFlagShown);
    if (v.timeFlag)
        lblNCas->setText(*v.timeFlag);
    if (v.course)
        lblDraha->setText(*v.course);
    state_.pripravaM = v.pripravaM;
    state_.pripravaS = v.pripravaS;
    lblPriprava->setText(v.preparation);
    if (v.targets)
        lblTerce->setText(*v.targets);
    events_.deviceSettings(state_.verze, state_.nast[0]);
    events_.deviceSetupApplied({edition_, state_.verze, state_.nast});
    Nastaveni();
}

// The mode is read back from the course caption, so it follows whatever text Nastav_uPC last put
// there, or the start caption.
CourseMode TfrmCas::courseMode() const {
    return courseModeOf(lblDraha->text());
}

} // namespace zorvat
