#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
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
    ncFull,           // a new waiter, and the table is full: nothing changed
};

// A searcher's request that a waiter connect to it, handed out with the waiter's next poll.
struct TStoredInvitation {
    std::string invitee;
    std::string inviterName;
    std::string inviterAddress;
    int gameType = 0;
    std::int64_t createdMs = 0;
};

// What became of an invitation.
enum class TInvitationOutcome {
    ioStored,        // stored, or replaced the inviter's earlier one
    ioNoSuchWaiter,  // nobody of that name is current
    ioWaiterFull,    // the invitee has as many waiting as it may
    ioTableFull,     // the table is full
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
    // A waiter whose name Find did not find (or that this transaction removed).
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

// Where the server keeps waiters and invitations. Names and addresses are compared byte for byte, and
// names may hold any byte the request parser lets through. Every call is safe from any thread, and
// from several servers sharing one database; failures throw EStoreError, and EStoreUnavailable while
// the database cannot be reached.
//
// A waiter is current while its lastSeenMs is at or after the currentSinceMs a call is given; a
// current waiter's name belongs to its address. The rules below are decided here once for every store,
// each in one transaction with the change it allows.
class TWaiterStore {
public:
    virtual ~TWaiterStore() = default;

    // Runs work in one transaction: all of its writes land or none does. The work may be run again
    // from the start when it collided with another server's, so it must decide only on what it reads.
    virtual void Transaction(const std::function<void(TWaiterTransaction&)>& work) = 0;

    // The common case of Claim in one statement: a waiter current since currentSinceMs from the same
    // address takes the new values and keeps its firstSeenMs. False when there is no such waiter.
    virtual bool Refresh(const TWaiter& waiter, std::int64_t currentSinceMs) = 0;
    // Waiters with an IPv4 address seen at or after seenSinceMs other than exceptName, in the order
    // they began waiting.
    virtual std::vector<TWaiter> List(std::int64_t seenSinceMs, const std::string& exceptName, std::size_t limit) = 0;
    // Removes and returns the oldest invitation for invitee created at or after createdSinceMs. Each
    // invitation is handed out once, however many servers poll for the same waiter at once.
    virtual std::optional<TStoredInvitation> TakeInvitation(const std::string& invitee,
                                                            std::int64_t createdSinceMs) = 0;
    // Forgets waiters last seen before waitersBeforeMs and invitations created before invitationsBeforeMs.
    // A store shared by several servers may skip the call when another server expired less than a
    // second's worth of time ago (the lists and takes check the times themselves).
    virtual void Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) = 0;

    // Stores a new waiter, or replaces the one of that name, unless a current one came from another
    // address, or the name is new and maxWaiters are stored. A current waiter replaced keeps its
    // firstSeenMs (its place in the list); a name taken over after its waiter expired drops the
    // invitations meant for the previous holder.
    TNameClaim Claim(const TWaiter& waiter, std::int64_t currentSinceMs,
                     std::size_t maxWaiters = std::numeric_limits<std::size_t>::max());
    // Removes the waiter of that name and the invitations waiting for it, unless a current one came
    // from another address. Removing a name nobody holds is done too.
    TNameClaim Remove(const std::string& name, const std::string& address, std::int64_t currentSinceMs);
    // Stores an invitation for a waiter current since inviteeCurrentSinceMs, unless the invitee or the
    // table is full; the inviter's earlier one for the same waiter is replaced, and takes no room.
    TInvitationOutcome Invite(const TStoredInvitation& invitation, std::int64_t inviteeCurrentSinceMs,
                              std::size_t maxPerWaiter, std::size_t maxInvitations);

    // One-step transactions, for the tests and for callers that need no more.
    std::optional<TWaiter> Find(const std::string& name);
    std::size_t WaiterCount();
    void AddInvitation(const TStoredInvitation& invitation);
    bool HasInvitation(const std::string& invitee, const std::string& inviterName);
    std::size_t InvitationCount();
    std::size_t InvitationCountFor(const std::string& invitee);
};

}  // namespace karvel
