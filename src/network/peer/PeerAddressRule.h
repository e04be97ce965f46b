#pragma once

#include <QHostAddress>
#include <QString>

namespace karvel {

// IsInternet for a connection whose approval turns a computer game into a network game: 0 only
// when both ends share the first two octets and those are 10 or 192, then 0 or 168 (compared as
// text, as the addresses are written).
int IsInternetByAddress(const QString& localAddress, const QString& peerAddress);

// The address as the session compares, shows and sends it: an IPv4 address in dotted form, also
// when it came as an IPv4-mapped IPv6 address (a socket listening on every address sees IPv4
// peers as ::ffff:a.b.c.d).
QString DottedAddress(const QHostAddress& address);

}  // namespace karvel
