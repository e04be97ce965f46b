/*
 * Brings numeric addresses to one spelling, so that a plain string lookup in a set can tell
 * whether two are the same. Add stores that spelling, and ClientOf converts each forwarded entry
 * to it before the lookup. The peer is looked up as given, so it must already have that form.
 */
#include "TrustedProxies.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>

namespace karvel {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string TTrustedProxies::Canonical(std::string_view text) {
    text = Trimmed(text);
    // Longer than any numeric address with brackets and port, so overlong header text is dropped
    // before it is copied.
    if (text.size() > 64) return {};
    std::string host(text);
    if (!host.empty() && host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string::npos) return {};
        // For "[::1]:80" close is 4, rest is ":80" and host becomes "::1". Anything but a port
        // after the bracket is refused.
        std::string rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return {};
        host = host.substr(1, close - 1);
    } else if (std::count(host.begin(), host.end(), ':') == 1) {
        host = host.substr(0, host.find(':'));  // IPv4 with a port
    }
    char out[INET6_ADDRSTRLEN] = {};
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return inet_ntop(AF_INET, &v4, out, sizeof(out)) ? out : "";
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) != 1) return {};
    // The last four bytes of a mapped address are the IPv4 one, so both spellings compare equal.
    if (IN6_IS_ADDR_V4MAPPED(&v6)) return inet_ntop(AF_INET, &v6.s6_addr[12], out, sizeof(out)) ? out : "";
    return inet_ntop(AF_INET6, &v6, out, sizeof(out)) ? out : "";
}

bool TTrustedProxies::Add(const std::string& address) {
    // Plain addresses only: a port or brackets here would be a mistake in the setting.
    unsigned char parsed[16];
    if (inet_pton(AF_INET, address.c_str(), parsed) != 1 && inet_pton(AF_INET6, address.c_str(), parsed) != 1)
        return false;
    addresses_.insert(Canonical(address));
    return true;
}

// With p1 and p2 in the set, peer p1 and the value "a, b, p2" give b: p2 is skipped, and a is
// never looked at.
std::string TTrustedProxies::ClientOf(const std::string& peer, const std::vector<std::string>& forwardedFor) const {
    if (!Trusts(peer)) return peer;
    std::vector<std::string_view> entries;
    for (const std::string& value : forwardedFor) {
        std::string_view rest = value;
        while (true) {
            std::size_t comma = rest.find(',');
            // The pieces are views into forwardedFor, not copies. An empty value still adds one
            // empty entry, which ends the search below with the peer.
            entries.push_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        std::string address = Canonical(*entry);
        // What the nearest untrusted hop wrote cannot be read: nobody trusted vouches for more.
        if (address.empty()) return peer;
        if (!Trusts(address)) return address;
    }
    return peer;
}

}  // namespace karvel
