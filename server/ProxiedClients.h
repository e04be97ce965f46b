#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "TrustedProxies.h"

namespace karvel {

// Who each connection's client is when the server stands behind trusted load balancers. A
// balancer's connection may begin with a PROXY protocol header, which is read (and taken off the
// connection) as it opens; otherwise its requests name the client in X-Forwarded-For. Connections
// per client address are capped here, not by the HTTP library, which sees every balanced
// connection come from the balancer: a PROXY header's client counts as the connection's, and
// X-Forwarded-For clients are capped by the balancer itself. Connections are opaque keys.
class TProxiedClients {
public:
    TProxiedClients(TTrustedProxies proxies, std::size_t maxPerAddress, int headerTimeoutMs = 2000);

    // At accept: false when peer already holds as many connections as it may.
    bool Admit(const std::string& peer);
    // A connection of peer on socket opened, nothing read from it yet. Reads a trusted peer's PROXY
    // header; shuts the socket down when the header is broken, late, or its client is over the cap.
    void Opened(const void* connection, int socket, const std::string& peer);
    void Closed(const void* connection);
    // The client a request on connection comes from.
    std::string ClientOf(const void* connection, const std::string& peer, const std::vector<std::string>& forwardedFor);

    const TTrustedProxies& Proxies() const { return proxies_; }

private:
    struct TConnection {
        std::string client;  // from its PROXY header; empty when it had none
        std::string counted;
    };
    // The header at the start of socket, taken off it; false when there is none to be had in time.
    bool ReadHeader(int socket, std::string& client, bool& hadHeader);

    const TTrustedProxies proxies_;
    const std::size_t maxPerAddress_;
    const int headerTimeoutMs_;
    std::mutex mutex_;
    std::unordered_map<const void*, TConnection> connections_;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace karvel
