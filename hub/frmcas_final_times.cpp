// SPDX-License-Identifier: GPL-3.0-or-later
// The device's final times: the four time slots, the attempt completion and the redisplay.
#include "course.h"
#include "settings_bytes.h"
#include "tfrmcas.h"
#include "time_surface.h"

#include <QPointer>

namespace zorvat {

void TfrmCas::timeDataByte(const command::TimeDataByte& d) {
    const int n = slotCount(state_.nast[0]);
    // Without a reset since the greeting no slot is ready; the first time takes slot 1
    // rather than being lost.
    if (state_.casu == 0)
        state_.casu = 1;
    // Times beyond the count belong to no attempt: dropped, so the completion runs once.
    if (state_.casu > n)
        return;
    state_.casy[state_.casu - 1][d.index - 1] = d.value;
    if (!d.last)
        return;
    ++state_.casu;
    if (n >= state_.casu)
        lblCasD->setText(CasToStr(state_.casu - 1, true));
    else
        attemptCompletion();
}

void TfrmCas::attemptCompletion() {
    setClockRunning(false);
    setCaptionEditsEnabled(true);
    DXCas1->hide();
    const int n = slotCount(state_.nast[0]);
    std::vector<ResultEntry> entries;
    if (attackFlag(state_.nast[0])) {
        const CourseMode mode = courseMode();
        if (mode == CourseMode::TwoAttacks) {
            const AttackSlots s = twoAttackScan();
            pairEntry(s.A, s.B, entries);
            pairEntry(s.C, s.D, entries);
        } else if (mode == CourseMode::OneAttack) {
            lblCas->setText(CasToStr(2, false));
            lblCasD->setText(CasToStr(1, true));
            pairEntry(1, 2, entries);
        }
        addResults(entries);
        return;
    }
    lblCas->setText(CasToStr(n, false));
    lblCasD->setText(n > 1 ? CasToStr(n - 1, true) : QString());
    for (int i = 1; i <= n; ++i)
        entries.push_back(resultEntry(CasToStr(i, true), CasToStrOut(i, true), false));
    addResults(entries);
    state_.pcas = static_cast<std::uint8_t>(n - 1);
    if (state_.pcas > 1)
        tmrPrep->setEnabled(true);
}

TfrmCas::AttackSlots TfrmCas::twoAttackScan() {
    AttackSlots s;
    bool shown = false;
    for (int i = 1; i <= 4; ++i) {
        switch (channelCodeOf(i)) {
        case 0:
        case 1:
            s.A = i;
            break;
        case 3:
        case 4:
            s.C = i;
            break;
        case 2:
        case 5:
            (channelCodeOf(i) == 2 ? s.B : s.D) = i;
            if (!shown)
                lblCas->setText(CasToStr(i, false));
            else
                lblCasD->setText(CasToStr(i, true));
            shown = true;
            break;
        default:
            break;
        }
    }
    return s;
}

// A pair without one of its slots (the device sent no such time) makes no entry.
void TfrmCas::pairEntry(int a, int b, std::vector<ResultEntry>& entries) {
    if (a == 0 || b == 0)
        return;
    const QString letter = Decode_Terc(a);
    entries.push_back(resultEntry(
        CasToStr(a, false) + letter + QLatin1Char(' ') + CasToStr(b, false),
        CasToStrOut(a, false) + letter + QLatin1Char(' ') + CasToStrOut(b, false), true));
}

// A result text that does not convert is reported and gets no numbers; it is still listed,
// and the other results of the attempt still go to the companion.
ResultEntry TfrmCas::resultEntry(const QString& listed, const QString& outputText, bool pair) {
    ResultEntry e{listed, std::nullopt, pair};
    if (preved_cas(outputText))
        e.numbers = state_.data_out;
    return e;
}

// The entries are listed once the store has them safe, so a result on screen survives a power
// cut; meanwhile the window goes on decoding.
void TfrmCas::addResults(const std::vector<ResultEntry>& entries) {
    if (entries.empty())
        return;
    // The final times are on screen before the companion is told, however long that takes.
    lblCas->repaint();
    lblCasD->repaint();
    QStringList texts;
    for (const ResultEntry& e : entries)
        texts << e.text;
    // The board's rows now are this attempt's splits, whatever it shows by the time they list.
    auto list = [window = QPointer<TfrmCas>(this), texts = std::move(texts),
                 splits = board_.content().rowTimes()] {
        if (window)
            window->listResults(texts, splits);
    };
    if (resultsStore_)
        resultsStore_->commit(entries, std::move(list));
    else
        list();
    events_.resultsAdded(entries);
}

void TfrmCas::redisplay() {
    if (courseMode() == CourseMode::TwoAttacks) {
        twoAttackScan();
        return;
    }
    const int n = slotCount(state_.nast[0]);
    lblCas->setText(CasToStr(n, false));
    state_.pcas = static_cast<std::uint8_t>(n - 1);
    lblCasD->setText(state_.pcas == 0 ? QString() : CasToStr(state_.pcas, true));
    if (state_.pcas > 1)
        tmrPrep->setEnabled(true);
}

} // namespace zorvat
