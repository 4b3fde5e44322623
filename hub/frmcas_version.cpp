// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware version step: per-version parameters, the version and precision lists, and
// the format caption.
#include "running_time.h"
#include "settings_bytes.h"
#include "tfrmcas.h"
#include "version_table.h"

namespace zorvat {

void TfrmCas::nastav_cas() {
    const int pos = versionListPosition(state_.verze, edition_);
    if (pos >= 0)
        CBverze->setCurrentIndex(pos < CBverze->count() ? pos : -1);
    const bool choice = offersPrecisionChoice(state_.verze, edition_);
    lblFormatC->setVisible(choice);
    CBFormat->setVisible(choice);
    if (!choice)
        CBFormat->setCurrentIndex(0);
    events_.versionAndPrecision(state_.verze, CBFormat->currentIndex());
}

void TfrmCas::nastav_typ() {
    nastav_cas();
    setClockRunning(false);
    state_.t_posun = false;
    const int item = CBverze->currentIndex();
    state_.versionRow = item >= 0 ? &versionTable()[item] : nullptr;
    if (state_.versionRow)
        state_.formatRow = state_.versionRow;
    setFormatCaption();
    if (edition_ == Edition::Difference)
        nastav_cas();
}

void TfrmCas::setFormatCaption() {
    const VersionRow* row = state_.formatRow;
    const char* format = !row ? "" : attackFlag(state_.nast[0]) ? row->formatU : row->formatS;
    lblFormat->setText(QStringLiteral("Formát času: ") + QString::fromLatin1(format));
}

void TfrmCas::Nastaveni() {
    setFormatCaption();
    lblCas->setText(QString());
    lblCasD->setText(QString());
}

void TfrmCas::CBFormatChange() {
    nastav_typ();
}

// The list is only seen before the greeting: the whole version step runs, so the greeting and
// the attempts are read as the chosen firmware sends them.
void TfrmCas::CBverzeChange() {
    if (const int item = CBverze->currentIndex(); item >= 0)
        state_.verze = versionTable()[item].verze;
    nastav_typ();
    if (edition_ == Edition::FourSplit)
        Nastaveni();
}

// The display precision as chosen in the intro panel.
Precision TfrmCas::precision() const {
    return CBFormat->currentIndex() == 1 ? Precision::Thousandths : Precision::Hundredths;
}

Precision TfrmCas::runningPrecision() const {
    return runsInHundredthsOnly(state_.verze) ? Precision::Hundredths : precision();
}

} // namespace zorvat
