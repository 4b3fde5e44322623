// SPDX-License-Identifier: GPL-3.0-or-later
#include "lan_addresses.h"

// The system's own list of interfaces: the Windows edition's Qt is built without its network
// module.
#ifdef _WIN32
// winsock2.h before anything that pulls in windows.h.
#include <winsock2.h>

#include <iphlpapi.h>
#include <vector>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace zorvat {

namespace {

// Dotted form, or nothing for the loopback.
QString shown(const in_addr& a) {
    // After ntohl the top byte is the first octet, so this skips the whole 127.x.x.x range.
    if ((ntohl(a.s_addr) >> 24) == 127)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    // A failed conversion also gives an empty string, which callers skip just as they skip the
    // loopback.
    return inet_ntop(AF_INET, &a, text, sizeof text) ? QString::fromLatin1(text) : QString();
}

} // namespace

QStringList lanAddresses() {
    QStringList found;
#ifdef _WIN32
    // Starts with 16 KiB. On ERROR_BUFFER_OVERFLOW the call writes the size it needs into size, so
    // each of up to three tries uses the size the last one asked for.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.resize(size);
        result = GetAdaptersAddresses(
            AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
            nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    // Any other error, or still too small after three tries, gives an empty list.
    if (result != NO_ERROR)
        return found;
    for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
        // Only adapters that are up and are not loopback adapters are read; shown() drops loopback
        // addresses again.
        if (a->OperStatus != IfOperStatusUp || a->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
            continue;
        for (auto* u = a->FirstUnicastAddress; u; u = u->Next)
            if (u->Address.lpSockaddr->sa_family == AF_INET)
                if (const QString s =
                        shown(reinterpret_cast<sockaddr_in*>(u->Address.lpSockaddr)->sin_addr);
                    !s.isEmpty())
                    found << s;
    }
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // ifa_addr can be null for some entries, so it is tested before its family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            (i->ifa_flags & IFF_LOOPBACK))
            continue;
        if (const QString s = shown(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr);
            !s.isEmpty())
            found << s;
    }
    // Frees the list only after every address has been copied into QStrings; the early return
    // above comes before any list exists.
    freeifaddrs(list);
#endif
    // One address can appear on more than one interface entry; the first occurrence keeps its
    // place.
    found.removeDuplicates();
    return found;
}

} // namespace zorvat
