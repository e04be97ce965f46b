#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace karvel {

// The load balancers the server stands behind (--trusted-proxy). Only a request whose TCP peer is
// one of them may say who its client is: in X-Forwarded-For, or in a PROXY protocol header
// (ProxyProtocolHeader). Anyone else's say is ignored, so no client can forge its listed address.
class TTrustedProxies {
public:
    // A numeric IPv4 or IPv6 address; false for anything else.
    bool Add(const std::string& address);
    bool Empty() const { return addresses_.empty(); }
    // address: as TClientAddress gives it.
    bool Trusts(const std::string& address) const { return addresses_.contains(address); }

    // The client of a request from peer with these X-Forwarded-For values (each header line's, in
    // the order they came): the last entry that is not a trusted proxy, as each proxy appends the
    // address it took the request from, and what comes before that was written by the client. The
    // peer itself when it is not trusted, or when the entries name no such address.
    std::string ClientOf(const std::string& peer, const std::vector<std::string>& forwardedFor) const;

    // A numeric address in TClientAddress form ("::ffff:1.2.3.4" and "1.2.3.4:80" as 1.2.3.4,
    // "[::1]:80" as ::1); empty when the text is not one.
    static std::string Canonical(std::string_view text);

private:
    std::set<std::string> addresses_;
};

}  // namespace karvel
