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
    std::string address;    // where its requests came from: what searchers connect to
    std::string addresses;  // the address list it reports about itself
    int port = -1;
    std::int64_t firstSeenMs = 0;
    std::int64_t lastSeenMs = 0;
};

// A searcher's request that a waiter connect to it, handed out with the waiter's next poll.
struct TStoredInvitation {
    std::string invitee;
    std::string inviterName;
    std::string inviterAddress;
    int gameType = 0;
    std::int64_t createdMs = 0;
};

// Where the server keeps waiters and invitations. Names are compared byte for byte. Not safe for
// concurrent calls: the service serialises them. Failures throw EStoreError.
class TWaiterStore {
public:
    virtual ~TWaiterStore() = default;

    // Stores a new waiter, or replaces the one of that name.
    virtual void Upsert(const TWaiter& waiter) = 0;
    virtual std::optional<TWaiter> Find(const std::string& name) = 0;
    virtual std::size_t WaiterCount() = 0;
    // Waiters seen at or after seenSinceMs other than exceptName, in the order they began waiting.
    virtual std::vector<TWaiter> List(std::int64_t seenSinceMs, const std::string& exceptName, std::size_t limit) = 0;
    // Removes the waiter and the invitations waiting for it; false when it was not there.
    virtual bool Remove(const std::string& name) = 0;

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
