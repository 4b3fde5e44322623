// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_serial_port.h"

namespace zorvat {

// Refuses when already open, when the name is not in existing, or when it is in heldElsewhere;
// each success counts in opens and leaves the port unconfigured.
bool FakeSerialPort::open(const QString& comName) {
    if (isOpen() || !existing.contains(comName) || heldElsewhere.contains(comName))
        return false;
    openName = comName;
    // Kept apart from openName, which close() clears, so reopen() can open the same name again.
    lastOpened_ = comName;
    configured = false;
    ++opens;
    return true;
}

void FakeSerialPort::configure() {
    if (isOpen())
        configured = true;
}

void FakeSerialPort::setRts(bool high) {
    line(high ? "RTS+" : "RTS-");
}

void FakeSerialPort::setDtr(bool high) {
    line(high ? "DTR+" : "DTR-");
}

void FakeSerialPort::line(const char* op) {
    if (!isOpen())
        return;
    // lineTimes matches lines entry for entry only while a clock stays set.
    lines << QString::fromLatin1(op);
    if (clock)
        lineTimes << clock->monotonicMs();
}

std::vector<StampedByte> FakeSerialPort::takeReceived() {
    std::vector<StampedByte> taken(incoming.begin(), incoming.end());
    incoming.clear();
    return taken;
}

void FakeSerialPort::deliver() {
    if (!deliveryHeld && !incoming.empty())
        notifyArrived();
}

void FakeSerialPort::close() {
    if (!isOpen())
        return;
    openName.clear();
    incoming.clear();
    ++closes;
}

void FakeSerialPort::pullOut(const QString& reason) {
    if (!isOpen())
        return;
    // Closes first, so listeners told of the loss already find isOpen() false and incoming empty.
    close();
    notifyLost(reason);
}

} // namespace zorvat
