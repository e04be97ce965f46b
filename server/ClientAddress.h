#pragma once

#include <string>

struct sockaddr;

namespace karvel {

// The address text a client is known by: what the rate limit, the name rule and the lists use.
class TClientAddress {
public:
    // A numeric IPv4 or IPv6 peer; an IPv4 client of a dual-stack listener (::ffff:a.b.c.d) is shown
    // dotted, as the game only speaks IPv4. Empty for any other kind of address.
    static std::string OfPeer(const sockaddr* peer);
};

}  // namespace karvel
