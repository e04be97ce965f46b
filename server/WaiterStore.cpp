/*
 * Decides who may hold a name and whether an invitation fits, using only the abstract transaction,
 * so every store follows the same rules. Each decision starts with Find, whose result stays true
 * until the transaction ends, and the write follows in the same work. Results leave the work
 * through captured variables, which are set anew on every run because a store may run the work
 * again.
 */
#include "WaiterStore.h"

namespace karvel {

TNameClaim TWaiterStore::Claim(const TWaiter& waiter, std::int64_t currentSinceMs, std::size_t maxWaiters) {
    // Nearly every wait is a poll of a player already waiting: one statement, no transaction.
    if (Refresh(waiter, currentSinceMs)) return TNameClaim::ncDone;
    TNameClaim outcome = TNameClaim::ncDone;
    Transaction([&](TWaiterTransaction& tables) {
        std::optional<TWaiter> known = tables.Find(waiter.name);
        // With currentSinceMs 1000, a waiter last seen at 1000 is current and one at 999 has
        // expired.
        bool current = known && known->lastSeenMs >= currentSinceMs;
        outcome = TNameClaim::ncDone;
        if (current && known->address != waiter.address) {
            outcome = TNameClaim::ncHeldElsewhere;
            return;
        }
        // A name that still has a row, even an expired one, takes no extra room, so a full table
        // does not refuse it.
        if (!known && tables.WaiterCount() >= maxWaiters) {
            outcome = TNameClaim::ncFull;
            return;
        }
        TWaiter stored = waiter;
        // Only a current waiter keeps its place in the list. One returning after it expired starts
        // with the new firstSeenMs, though from the same address its invitations stay.
        if (current) stored.firstSeenMs = known->firstSeenMs;
        if (!known) {
            tables.Insert(stored);
        } else if (!current && known->address != waiter.address) {
            // A new holder: the old one's invitations go with it.
            tables.Remove(waiter.name);
            tables.Insert(stored);
        } else {
            tables.Update(stored);
        }
    });
    return outcome;
}

TNameClaim TWaiterStore::Remove(const std::string& name, const std::string& address, std::int64_t currentSinceMs) {
    TNameClaim outcome = TNameClaim::ncDone;
    Transaction([&](TWaiterTransaction& tables) {
        std::optional<TWaiter> known = tables.Find(name);
        outcome = TNameClaim::ncDone;
        // An expired waiter protects nothing: its name can be removed from any address.
        if (known && known->lastSeenMs >= currentSinceMs && known->address != address) {
            outcome = TNameClaim::ncHeldElsewhere;
            return;
        }
        if (known) tables.Remove(name);
    });
    return outcome;
}

TInvitationOutcome TWaiterStore::Invite(const TStoredInvitation& invitation, std::int64_t inviteeCurrentSinceMs,
                                        std::size_t maxPerWaiter, std::size_t maxInvitations) {
    TInvitationOutcome outcome = TInvitationOutcome::ioStored;
    Transaction([&](TWaiterTransaction& tables) {
        // Held from here on, so the invitee's count below stays true until the invitation is in.
        std::optional<TWaiter> invitee = tables.Find(invitation.invitee);
        outcome = TInvitationOutcome::ioStored;
        if (!invitee || invitee->lastSeenMs < inviteeCurrentSinceMs) {
            outcome = TInvitationOutcome::ioNoSuchWaiter;
            return;
        }
        // A repeat replaces a row, so it skips both limits. With maxPerWaiter 5 and five stored,
        // one of those five inviters may invite again, while a sixth gets ioWaiterFull.
        if (!tables.HasInvitation(invitation.invitee, invitation.inviterName)) {
            // Refused rather than evicted: an invitation the server accepted is never dropped for room.
            if (tables.InvitationCountFor(invitation.invitee) >= maxPerWaiter) {
                outcome = TInvitationOutcome::ioWaiterFull;
                return;
            }
            if (tables.InvitationCount() >= maxInvitations) {
                outcome = TInvitationOutcome::ioTableFull;
                return;
            }
        }
        tables.AddInvitation(invitation);
    });
    return outcome;
}

std::optional<TWaiter> TWaiterStore::Find(const std::string& name) {
    std::optional<TWaiter> found;
    Transaction([&](TWaiterTransaction& tables) { found = tables.Find(name); });
    return found;
}

std::size_t TWaiterStore::WaiterCount() {
    std::size_t count = 0;
    Transaction([&](TWaiterTransaction& tables) { count = tables.WaiterCount(); });
    return count;
}

// Goes past the checks of Invite: neither the limits nor the invitee's presence is looked at.
void TWaiterStore::AddInvitation(const TStoredInvitation& invitation) {
    Transaction([&](TWaiterTransaction& tables) { tables.AddInvitation(invitation); });
}

bool TWaiterStore::HasInvitation(const std::string& invitee, const std::string& inviterName) {
    bool has = false;
    Transaction([&](TWaiterTransaction& tables) { has = tables.HasInvitation(invitee, inviterName); });
    return has;
}

std::size_t TWaiterStore::InvitationCount() {
    std::size_t count = 0;
    Transaction([&](TWaiterTransaction& tables) { count = tables.InvitationCount(); });
    return count;
}

std::size_t TWaiterStore::InvitationCountFor(const std::string& invitee) {
    std::size_t count = 0;
    Transaction([&](TWaiterTransaction& tables) { count = tables.InvitationCountFor(invitee); });
    return count;
}

}  // namespace karvel
