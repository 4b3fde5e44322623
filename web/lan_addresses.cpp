// SPDX-License-Identifier: GPL-3.0-or-later
#include "lan_addresses.h"

#include <QNetworkInterface>

namespace zorvat {

QStringList lanAddresses() {
    QStringList found;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsUp) ||
            i.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                found << e.ip().toString();
    }
    return found;
}

} // namespace zorvat
