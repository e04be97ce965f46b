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
    std::int64_t now = clock_.NowMs();
    bool expire = false;
    {
        std::lock_guard lock(mutex_);
        // Garbage costs a token like anything else.
        if (!rateLimiter_.Allow(peer, now)) return Answer(429, "too many requests\n");
        // Lists and invitations check the times themselves; expiry only keeps the tables small.
        if (!expired_ || now - lastExpiryMs_ >= 1000 || now < lastExpiryMs_) {
            expire = true;
            expired_ = true;
            lastExpiryMs_ = now;
        }
    }
    if (method != "POST") return Answer(400, "only POST is served\n");
    if (target != kPath) return Answer(400, "unknown path\n");
    if (body.size() > limits_.maxBodyBytes) return Answer(413, "request too large\n");
    TMatchParseResult parsed = TMatchRequestParser::Parse(body);
    if (!parsed.ok) return Answer(400, parsed.error + "\n");
    try {
        if (expire) store_.Expire(now - limits_.waiterLifetimeMs, now - limits_.invitationLifetimeMs);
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
    } catch (const EStoreUnavailable&) {
        // The store says so itself, once per outage.
        return Answer(503, "database unavailable\n");
    } catch (const EStoreError& error) {
        std::cerr << "karvel-matchmaker: " << error.what() << '\n';
        return Answer(500, "storage error\n");
    }
    return Answer(500, "unhandled request\n");
}

TMatchAnswer TMatchmakerService::Wait(const TMatchRequest& request, const std::string& peer, std::int64_t now) {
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
    switch (store_.Claim(waiter, now - limits_.waiterLifetimeMs, limits_.maxWaiters)) {
        case TNameClaim::ncDone:
            break;
        case TNameClaim::ncHeldElsewhere:
            return NameHeldElsewhere();
        case TNameClaim::ncFull:
            return Answer(503, "too many waiting players\n");
    }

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
    TStoredInvitation invitation;
    invitation.invitee = request.invitedName;
    invitation.inviterName = request.name;
    invitation.inviterAddress = peer;
    invitation.gameType = request.gameType;
    invitation.createdMs = now;
    // The invited game connects over IPv4 only: an inviter that came over IPv6 is answered, not relayed.
    if (!IsIpv4(peer)) {
        // Still told when nobody of that name waits.
        std::optional<TWaiter> invitee = store_.Find(request.invitedName);
        if (!invitee || invitee->lastSeenMs < now - limits_.waiterLifetimeMs)
            return Answer(404, "no such waiting player\n");
        return Answer(200, "");
    }
    switch (store_.Invite(invitation, now - limits_.waiterLifetimeMs, limits_.maxInvitationsPerWaiter,
                          limits_.maxInvitations)) {
        case TInvitationOutcome::ioStored:
            return Answer(200, "");
        // An invitation nobody will ever collect would only take room.
        case TInvitationOutcome::ioNoSuchWaiter:
            return Answer(404, "no such waiting player\n");
        // Refused rather than evicted: an invitation the server accepted is never dropped for room.
        case TInvitationOutcome::ioWaiterFull:
            return Answer(503, "too many invitations for this player\n");
        case TInvitationOutcome::ioTableFull:
            return Answer(503, "too many invitations\n");
    }
    return Answer(500, "unhandled request\n");
}

TMatchAnswer TMatchmakerService::Remove(const TMatchRequest& request, const std::string& peer, std::int64_t now) {
    if (store_.Remove(request.name, peer, now - limits_.waiterLifetimeMs) == TNameClaim::ncHeldElsewhere)
        return NameHeldElsewhere();
    return Answer(200, "");
}

}  // namespace karvel
