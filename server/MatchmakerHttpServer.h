#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "ConnectionDeadlines.h"
#include "ListeningSocket.h"
#include "MatchmakerLimits.h"
#include "ProxiedClients.h"
#include "TrustedProxies.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace karvel {

class TMatchmakerService;
struct TMhdCallbacks;

// The HTTP side of the server, on libmicrohttpd: a few threads each run an event loop over many
// connections, so a slow or idle client holds a connection slot, never a thread. Every request,
// whatever its method and path, goes to the service. Bounds, all from the limits: connections in all
// and per client address (the excess is closed at accept), the whole request's time (the
// deadlines), the header and body sizes (431 and 413, then the connection is closed).
class TMatchmakerHttpServer {
public:
    // With trusted proxies, requests from them may name their client (TProxiedClients).
    TMatchmakerHttpServer(TMatchmakerService& service, const TMatchmakerLimits& limits, std::size_t threads,
                          const TTrustedProxies& proxies = TTrustedProxies());
    ~TMatchmakerHttpServer();

    // host is an address ("127.0.0.1", "::1", "0.0.0.0", "::"); port 0 picks a free one. False when it cannot.
    bool Bind(const std::string& host, int port);
    int Port() const { return listener_.Port(); }
    // Serves until Stop; false when serving could not start.
    bool Run();
    // From any thread, before or during Run; Run returns soon after.
    void Stop();
    bool IsRunning() const;
    // Connections the server holds right now.
    std::size_t OpenConnections() { return deadlines_.Open(); }

private:
    friend struct TMhdCallbacks;

    // The one place a request's client address is decided: the rate limit, the name rule and the
    // lists all key on it. The TCP peer, unless that is a trusted proxy that names the client.
    std::string ClientAddressOf(MHD_Connection* connection) const;
    static std::string PeerOf(MHD_Connection* connection);

    TMatchmakerService& service_;
    const TMatchmakerLimits limits_;
    const std::size_t threads_;
    TListeningSocket listener_;
    TConnectionDeadlines deadlines_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool running_ = false;
    bool stopRequested_ = false;
    const std::unique_ptr<TProxiedClients> proxied_;
};

}  // namespace karvel
