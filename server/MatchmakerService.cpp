#include "MatchmakerService.h"

#include <arpa/inet.h>
#include <iostream>

#include "MatchRequestParser.h"
#include "StoreError.h"

namespace karvel {

namespace {

TMatchAnswer Answer(int status, std::string body) { return TMatchAnswer{status, std::move(body)}; }

// A player behind another address cannot move or end someone's wait.
TMatchAnswer NameHeldElsewhere() { return Answer(409, "this name is waiting from another address\n"); }

}  // namespace

TMatchmakerService::TMatchmakerService(TWaiterStore& store, TMatchClock& clock, const TMatchmakerLimits& limits)
    : store_(store),
      clock_(clock),
      limits_(limits),
      rateLimiter_(limits.requestsPerSecond, limits.requestBurst, limits.maxTrackedAddresses) {}

bool TMatchmakerService::IsIpv4(const std::string& address) {
    in_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

TMatchAnswer TMatchmakerService::Handle(const std::string& peer, std::string_view method, std::string_view target,
                                        std::string_view body) {
    std::lock_guard lock(mutex_);
    std::int64_t now = clock_.NowMs();
    // Garbage costs a token like anything else.
    if (!rateLimiter_.Allow(peer, now)) return Answer(429, "too many requests\n");
    if (method != "POST") return Answer(400, "only POST is served\n");
    if (target != kPath) return Answer(400, "unknown path\n");
    if (body.size() > limits_.maxBodyBytes) return Answer(413, "request too large\n");
    TMatchParseResult parsed = TMatchRequestParser::Parse(body);
    if (!parsed.ok) return Answer(400, parsed.error + "\n");
    try {
        ExpireNowAndThen(now);
        switch (parsed.request.kind) {
            case TMatchRequestKind::mkWait:
                return Wait(parsed.request, peer, now);
            case TMatchRequestKind::mkList:
                return List(parsed.request, now);
            case TMatchRequestKind::mkInvite:
                return Invite(parsed.request, peer, now);
            case TMatchRequestKind::mkRemove:
                return Remove(parsed.request, peer, now);
        }
    } catch (const EStoreError& error) {
        std::cerr << "karvel-matchmaker: " << error.what() << '\n';
        return Answer(500, "storage error\n");
    }
    return Answer(500, "unhandled request\n");
}

void TMatchmakerService::ExpireNowAndThen(std::int64_t now) {
    // Lists and invitations check the times themselves; this only keeps the tables small.
    if (expired_ && now - lastExpiryMs_ < 1000 && now >= lastExpiryMs_) return;
    store_.Expire(now - limits_.waiterLifetimeMs, now - limits_.invitationLifetimeMs);
    expired_ = true;
    lastExpiryMs_ = now;
}

TMatchAnswer TMatchmakerService::Wait(const TMatchRequest& request, const std::string& peer, std::int64_t now) {
    if (!store_.Find(request.name) && store_.WaiterCount() >= limits_.maxWaiters)
        return Answer(503, "too many waiting players\n");
    TWaiter waiter;
    waiter.name = request.name;
    waiter.gameType = request.gameType;
    waiter.haveIp = request.haveIp;
    waiter.address = peer;
    waiter.addresses = request.addresses;
    waiter.port = request.port;
    // One who comes back after being forgotten queues again at the end of the list.
    waiter.firstSeenMs = now;
    waiter.lastSeenMs = now;
    if (store_.Claim(waiter, now - limits_.waiterLifetimeMs) == TNameClaim::ncHeldElsewhere) return NameHeldElsewhere();

    std::optional<TStoredInvitation> invitation =
        store_.TakeInvitation(request.name, now - limits_.invitationLifetimeMs);
    if (!invitation) return Answer(200, "");
    return Answer(200, "nc|" + invitation->inviterAddress + "|" + invitation->inviterName + "|" +
                           std::to_string(invitation->gameType));
}

TMatchAnswer TMatchmakerService::List(const TMatchRequest& request, std::int64_t now) {
    std::string body;
    for (const TWaiter& waiter : store_.List(now - limits_.waiterLifetimeMs, request.name, limits_.maxListed)) {
        body += waiter.name + "|" + std::to_string(waiter.gameType) + "|" + (waiter.haveIp ? "1" : "0") + "|" +
                waiter.address + "|\r\n";
    }
    return Answer(200, body);
}

TMatchAnswer TMatchmakerService::Invite(const TMatchRequest& request, const std::string& peer, std::int64_t now) {
    std::optional<TWaiter> invitee = store_.Find(request.invitedName);
    // An invitation nobody will ever collect would only take room.
    if (!invitee || invitee->lastSeenMs < now - limits_.waiterLifetimeMs)
        return Answer(404, "no such waiting player\n");
    // The invited game connects over IPv4 only: an inviter that came over IPv6 is answered, not relayed.
    if (!IsIpv4(peer)) return Answer(200, "");
    if (!store_.HasInvitation(request.invitedName, request.name)) {
        // Refused rather than evicted: an invitation the server accepted is never dropped for room.
        if (store_.InvitationCountFor(request.invitedName) >= limits_.maxInvitationsPerWaiter)
            return Answer(503, "too many invitations for this player\n");
        if (store_.InvitationCount() >= limits_.maxInvitations) return Answer(503, "too many invitations\n");
    }
    TStoredInvitation invitation;
    invitation.invitee = request.invitedName;
    invitation.inviterName = request.name;
    invitation.inviterAddress = peer;
    invitation.gameType = request.gameType;
    invitation.createdMs = now;
    store_.AddInvitation(invitation);
    return Answer(200, "");
}

TMatchAnswer TMatchmakerService::Remove(const TMatchRequest& request, const std::string& peer, std::int64_t now) {
    if (store_.Remove(request.name, peer, now - limits_.waiterLifetimeMs) == TNameClaim::ncHeldElsewhere)
        return NameHeldElsewhere();
    return Answer(200, "");
}

}  // namespace karvel
