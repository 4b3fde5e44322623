// SPDX-License-Identifier: GPL-3.0-or-later
// Port probe, port pick, the bytes the reader hands over, and a link that is lost and healed.
#include "tfrmcas.h"

namespace zorvat {

void TfrmCas::probePorts() {
    for (int n = 1; n <= 10; ++n) {
        const QString name = QStringLiteral("COM%1").arg(n);
        if (s_.serial.open(name)) {
            CBUvod->addItem(name);
            s_.serial.close();
        }
    }
    CBUvod->setCurrentIndex(-1);
    // An empty list gives no clue why; a newcomer is told what to do.
    const bool none = CBUvod->count() == 0;
    CBUvod->setPlaceholderText(none ? QStringLiteral("žádný") : QString());
    CBUvod->setToolTip(none ? QStringLiteral("Nenalezen žádný sériový port. Připojte převodník "
                                             "a spusťte program znovu.")
                            : QString());
}

void TfrmCas::CBUvodChange() {
    schovat_form(false);
    s_.serial.close();
    state_.received.clear();
    // A greeting awaited on the port before starts over.
    if (state_.awaitingGreeting())
        state_.link = LinkPhase::GreetingAwaited;
    tmrInWait->setEnabled(false);
    if (!s_.serial.open(CBUvod->currentText()))
        return;
    s_.serial.configure();
    s_.serial.setRts(true);
    if (resumeDevice())
        return;
    state_.link = LinkPhase::GreetingAwaited;
    // Enabling a running timer keeps its rhythm: a second pick does not restart the watchdog.
    tmrVyprs->setEnabled(true);
    bytesArrived();
}

// The next byte the line delivered, with its arrival stamp kept in indata.
bool TfrmCas::PrijmiByte(std::uint8_t& co) {
    if (state_.received.empty())
        return false;
    state_.indata = state_.received.front();
    state_.received.pop_front();
    co = state_.indata.value;
    return true;
}

void TfrmCas::bytesArrived() {
    const std::vector<StampedByte> batch = s_.serial.takeReceived();
    std::size_t dropped = s_.serial.takeDropped();
    if (!batch.empty())
        events_.bytesReceived(batch);
    state_.received.insert(state_.received.end(), batch.begin(), batch.end());
    // They pile up only while a companion send waits; a flood must not pile up without end.
    dropped += SerialPort::dropOldest(state_.received);
    if (dropped > 0)
        bytesDropped(dropped);
    consumeBytes();
}

// Told once per flood: the notice stays while bytes keep being dropped, and goes ten seconds
// after the last of them.
void TfrmCas::bytesDropped(std::size_t count) {
    events_.bytesDropped(count);
    dropNotice->show();
    tmrDropNotice->setEnabled(false);
    tmrDropNotice->setEnabled(true);
}

// While a companion send is in flight the thread counts as blocked, as with the blocking send
// it stands for: the bytes wait (their stamps are taken) and are decoded right after it.
// A handler that re-enters from inside such a wait finds the outer run still going.
void TfrmCas::consumeBytes() {
    if (s_.wait.isWaiting()) {
        tmrDeferred->setEnabled(true);
        return;
    }
    if (state_.consuming)
        return;
    state_.consuming = true;
    if (state_.awaitingGreeting())
        tmrInTimer();
    if (state_.decoding())
        tmrRS232Timer();
    state_.consuming = false;
}

void TfrmCas::linkLost(const QString& reason) {
    // While the greeting is awaited the watchdog tells the user what to do.
    if (!state_.decoding())
        return;
    state_.link = LinkPhase::Lost;
    linkNotice->setToolTip(reason);
    setLinkShown(false);
    tmrReconnect->setEnabled(true);
    events_.linkLost(reason);
}

// The name is resolved anew each time, so a link that now points to a re-plugged adapter or a
// new pseudo-terminal is found.
void TfrmCas::reconnectTick() {
    if (!s_.serial.reopen())
        return;
    s_.serial.configure();
    s_.serial.setRts(true);
    // A command cut off by the loss must not take the next bytes as its data.
    state_.framing = Framing{};
    if (state_.link == LinkPhase::Lost)
        state_.link = LinkPhase::Decoding;
    tmrReconnect->setEnabled(false);
    setLinkShown(true);
    events_.linkRestored();
    bytesArrived();
}

void TfrmCas::setLinkShown(bool up) {
    linkNotice->setVisible(!up);
    setWindowTitle(up ? QStringLiteral("Duzeveru RE 4")
                      : QStringLiteral("Duzeveru RE 4 – spojení s časomírou přerušeno"));
}

} // namespace zorvat
