#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The reads and writes of one request, inside one transaction of a store. What a read returns stays
// true until the transaction ends, whatever other request threads or other servers on the same
// database do meanwhile, so a decision taken on it holds when the write lands.
class TWaiterTransaction {
public:
    virtual ~TWaiterTransaction() = default;

    // The waiter of that name; nobody else changes or removes it until this transaction ends.
    virtual std::optional<TWaiter> Find(const std::string& name) = 0;
    // Nobody else adds a waiter until this transaction ends.
    virtual std::size_t WaiterCount() = 0;
    // A waiter whose name Find did not find.
    virtual void Insert(const TWaiter& waiter) = 0;
    // A waiter whose name Find found.
    virtual void Update(const TWaiter& waiter) = 0;
    // Removes the waiter and the invitations waiting for it; false when it was not there.
    virtual bool Remove(const std::string& name) = 0;

    virtual bool HasInvitation(const std::string& invitee, const std::string& inviterName) = 0;
    // Exact while the invitee is held by Find.
    virtual std::size_t InvitationCountFor(const std::string& invitee) = 0;
    // Nobody else adds an invitation until this transaction ends.
    virtual std::size_t InvitationCount() = 0;
    // Stores an invitation; a later one from the same inviter to the same waiter replaces it.
    virtual void AddInvitation(const TStoredInvitation& invitation) = 0;
};

// Where the server keeps waiters and invitations. Names are compared byte for byte and may hold any
// byte the request parser lets through. Every call is safe from any thread; failures throw
// EStoreError, and EStoreUnavailable while the database cannot be reached.
class TWaiterStore {
public:
    virtual ~TWaiterStore() = default;

    // Runs work in one transaction: all of its writes land or none does. The work may be run again
    // from the start when it collided with another server's, so it must decide only on what it reads.
    virtual void Transaction(const std::function<void(TWaiterTransaction&)>& work) = 0;

    // Waiters seen at or after seenSinceMs other than exceptName, in the order they began waiting.
    virtual std::vector<TWaiter> List(std::int64_t seenSinceMs, const std::string& exceptName, std::size_t limit) = 0;
    // Removes and returns the oldest invitation for invitee created at or after createdSinceMs. Each
    // invitation is handed out once, however many servers poll for the same waiter at once.
    virtual std::optional<TStoredInvitation> TakeInvitation(const std::string& invitee,
                                                            std::int64_t createdSinceMs) = 0;
    // Forgets waiters last seen before waitersBeforeMs and invitations created before invitationsBeforeMs.
    // A store shared by several servers may skip the call when another server expired less than a
    // second's worth of time ago (the lists and takes check the times themselves).
    virtual void Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) = 0;

    // One-step transactions, for the tests and for callers that need no more.
    void Upsert(const TWaiter& waiter);
    std::optional<TWaiter> Find(const std::string& name);
    std::size_t WaiterCount();
    bool Remove(const std::string& name);
    void AddInvitation(const TStoredInvitation& invitation);
    bool HasInvitation(const std::string& invitee, const std::string& inviterName);
    std::size_t InvitationCount();
    std::size_t InvitationCountFor(const std::string& invitee);
};

}  // namespace karvel
