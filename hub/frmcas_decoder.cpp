// SPDX-License-Identifier: GPL-3.0-or-later
// The device stream, byte by byte in order: decoded, then the command's effect on the windows.
#include "course.h"
#include "device_command.h"
#include "tfrmcas.h"
#include "time_surface.h"

#include <variant>

namespace zorvat {

namespace {

template <class... F> struct Overloaded : F... { using F::operator()...; };
// Spelled out for compilers without aggregate deduction (clang 14, the fuzz build).
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

// Everything already waiting is decoded at once.
void TfrmCas::tmrRS232Timer() {
    std::uint8_t b = 0;
    while (state_.decoding() && PrijmiByte(b))
        runCommand(decodeDeviceByte(state_.framing, b, {state_.verze, edition_, state_.BCas()}));
}

void TfrmCas::runCommand(const DeviceCommand& c) {
    std::visit(
        Overloaded{
            [this](const command::PreparationStart&) { loadCountdown(); },
            [this](const command::Start&) { startCommand(); },
            [this](const command::Reset&) { reset_cas(); },
            [this](const command::Redisplay&) { redisplay(); },
            [this](const command::TargetType& t) {
                // Both spellings are prescribed: "Rozpínací" here, "rozepínací" for the settings.
                lblTerce->setText(t.contacts == command::TargetContacts::Breaking
                                      ? QStringLiteral("Rozpínací")
                                      : QStringLiteral("Spínací"));
            },
            [this](const command::TimeFlag& f) {
                lblNCas->setText(f.on ? QStringLiteral("čas: ano") : QStringLiteral("čas: ne"));
            },
            [this](const command::TargetState& s) { targetStateDisplay(s.nibble); },
            [this](const command::SettingsChange& change) {
                if (change.clearsDescription)
                    lblTyp->setText(QString());
            },
            [this](const command::FeatureText& f) { lblTyp->setText(lblTyp->text() + f.text); },
            [this](const command::SettingsDataByte& d) {
                state_.nast[d.index - 1] = d.value;
                if (d.last)
                    Nastav_uPC();
            },
            [this](const command::TimeDataByte& d) { timeDataByte(d); },
            [](const command::Time&) {},
            [](const command::Ignored&) {},
        },
        c);
}

void TfrmCas::startCommand() {
    tmrOdpocet->setEnabled(false);
    lblCas->setText(QStringLiteral("0,000"));
    // The moment the start byte came off the line, however late it is decoded.
    state_.StartKQ = QDateTime::fromMSecsSinceEpoch(state_.indata.wallMs);
    state_.startMonotonicMs = state_.indata.monotonicMs;
    setClockRunning(true);
    tmrCas->setEnabled(true);
    CBCas->setFocus();
    setCaptionEditsEnabled(false);
    DXCas1->show();
    setStartBanner(true);
    events_.started(state_.StartKQ, state_.startMonotonicMs);
}

void TfrmCas::targetStateDisplay(std::uint8_t nibble) {
    lblCasD->setText(targetStateText(nibble, courseMode()));
}

void TfrmCas::setCaptionEditsEnabled(bool on) {
    for (QLineEdit* e : {edtM1, edtM2, edtMR, edtSDH, edtText})
        e->setEnabled(on);
}

} // namespace zorvat
