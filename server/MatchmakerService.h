#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "MatchClock.h"
#include "MatchRequest.h"
#include "MatchmakerLimits.h"
#include "RateLimiter.h"
#include "WaiterStore.h"

namespace karvel {

// What the server sends back: a status and a plain-text body.
struct TMatchAnswer {
    int status = 200;
    std::string body;
};

// The matchmaking itself, free of HTTP: one call per request, from any number of threads at once;
// the store keeps each request's reads and writes together.
class TMatchmakerService {
public:
    static constexpr std::string_view kPath = "/shared/netgame.php";

    TMatchmakerService(TWaiterStore& store, TMatchClock& clock, const TMatchmakerLimits& limits);

    // peerAddress is the TCP peer of the request; target is the request line's path with any query.
    TMatchAnswer Handle(const std::string& peerAddress, std::string_view method, std::string_view target,
                        std::string_view body);

    // An IPv4 client of a dual-stack listener shows as ::ffff:a.b.c.d; the game only speaks IPv4.
    static std::string PlainPeerAddress(const std::string& address);
    // Dotted IPv4: the only kind of address the game's peers connect to.
    static bool IsIpv4(const std::string& address);

private:
    TMatchAnswer Wait(const TMatchRequest& request, const std::string& peer, std::int64_t now);
    TMatchAnswer List(const TMatchRequest& request, std::int64_t now);
    TMatchAnswer Invite(const TMatchRequest& request, const std::string& peer, std::int64_t now);
    TMatchAnswer Remove(const TMatchRequest& request, const std::string& peer, std::int64_t now);

    std::mutex mutex_;  // the rate limiter and the expiry time
    TWaiterStore& store_;
    TMatchClock& clock_;
    TMatchmakerLimits limits_;
    TRateLimiter rateLimiter_;
    bool expired_ = false;
    std::int64_t lastExpiryMs_ = 0;
};

}  // namespace karvel
