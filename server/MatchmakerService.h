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

    // clientAddress is where the request came from, as the HTTP side decided it (IPv4 dotted or
    // IPv6 text); target is the request line's path with any query.
    TMatchAnswer Handle(const std::string& clientAddress, std::string_view method, std::string_view target,
                        std::string_view body);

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
