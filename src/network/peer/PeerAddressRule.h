#pragma once

#include <QString>

namespace karvel {

// IsInternet for a connection whose approval turns a computer game into a network game: 0 only
// when both ends share the first two octets and those are 10 or 192, then 0 or 168 (compared as
// text, as the addresses are written).
int IsInternetByAddress(const QString& localAddress, const QString& peerAddress);

}  // namespace karvel
