#include "network/peer/PeerAddressRule.h"

namespace karvel {

namespace {
QString Octet(const QString& address, int index) { return address.section(QLatin1Char('.'), index, index); }
}  // namespace

int IsInternetByAddress(const QString& localAddress, const QString& peerAddress) {
    const QString first = Octet(localAddress, 0);
    const QString second = Octet(localAddress, 1);
    const bool same = first == Octet(peerAddress, 0) && second == Octet(peerAddress, 1);
    const bool lan = (first == QLatin1String("10") || first == QLatin1String("192")) &&
                     (second == QLatin1String("0") || second == QLatin1String("168"));
    return same && lan ? 0 : 1;
}

QString DottedAddress(const QHostAddress& address) {
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return address.toString();
    // ::ffff:a.b.c.d only (Qt would also turn "::" into 0.0.0.0).
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 0; i < 10; ++i)
        if (bytes[i] != 0) return address.toString();
    if (bytes[10] != 0xff || bytes[11] != 0xff) return address.toString();
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[12]).arg(bytes[13]).arg(bytes[14]).arg(bytes[15]);
}

}  // namespace karvel
