#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace karvel {

// A player announced as waiting for an opponent. Times are milliseconds of the server's clock.
struct TWaiter {
    std::string name;
    int gameType = 0;
    bool haveIp = false;
    // The client address its requests came from. It holds the name while the waiter is current, and
    // searchers connect to it, so only waiters with an IPv4 address are listed.
    std::string address;
    std::string addresses;  // the address list it reports about itself
    int port = -1;
    std::int64_t firstSeenMs = 0;
    std::int64_t lastSeenMs = 0;
};

// What became of a request on a waiting name.
enum class TNameClaim {
    ncDone,           // stored, refreshed or removed as asked
    ncHeldElsewhere,  // a current waiter of that name came from another address: nothing changed
};

// A searcher's request that a waiter connect to it, handed out with the waiter's next poll.
struct TStoredInvitation {
    std::string invitee;
    std::string inviterName;
    std::string inviterAddress;
    int gameType = 0;
    std::int64_t createdMs = 0;
};

// Where the server keeps waiters and invitations. Names and addresses are compared byte for byte. A
// waiter is current while its lastSeenMs is at or after the currentSinceMs a call is given; a current
// waiter's name belongs to its address, and each call that changes a waiter decides that in one step
// with the change. Not safe for concurrent calls: the service serialises them. Failures throw EStoreError.
class TWaiterStore {
public:
    virtual ~TWaiterStore() = default;

    // Stores a new waiter, or replaces the one of that name, unless a current one came from another
    // address. A current waiter replaced keeps its firstSeenMs (its place in the list); a name taken
    // over after its waiter expired drops the invitations meant for the previous holder.
    virtual TNameClaim Claim(const TWaiter& waiter, std::int64_t currentSinceMs) = 0;
    virtual std::optional<TWaiter> Find(const std::string& name) = 0;
    virtual std::size_t WaiterCount() = 0;
    // Waiters with an IPv4 address seen at or after seenSinceMs other than exceptName, in the order
    // they began waiting.
    virtual std::vector<TWaiter> List(std::int64_t seenSinceMs, const std::string& exceptName, std::size_t limit) = 0;
    // Removes the waiter of that name and the invitations waiting for it, unless a current one came
    // from another address. Removing a name nobody holds is done too.
    virtual TNameClaim Remove(const std::string& name, const std::string& address, std::int64_t currentSinceMs) = 0;

    // Stores an invitation; a later one from the same inviter to the same waiter replaces it.
    virtual void AddInvitation(const TStoredInvitation& invitation) = 0;
    virtual bool HasInvitation(const std::string& invitee, const std::string& inviterName) = 0;
    virtual std::size_t InvitationCount() = 0;
    virtual std::size_t InvitationCountFor(const std::string& invitee) = 0;
    // Removes and returns the oldest invitation for invitee created at or after createdSinceMs.
    virtual std::optional<TStoredInvitation> TakeInvitation(const std::string& invitee,
                                                            std::int64_t createdSinceMs) = 0;

    // Forgets waiters last seen before waitersBeforeMs and invitations created before invitationsBeforeMs.
    virtual void Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) = 0;
};

}  // namespace karvel
