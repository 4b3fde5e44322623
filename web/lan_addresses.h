// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zorvat {

// The machine's IPv4 addresses other than the loopback, of interfaces that are up: where
// other screens on the network find the pages.
QStringList lanAddresses();

} // namespace zorvat
