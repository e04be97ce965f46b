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

}  // namespace karvel
