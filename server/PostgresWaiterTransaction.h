#pragma once

#include "WaiterStore.h"

namespace karvel {

class TPgConnection;
class TPgResult;

// The reads and writes of a transaction of TPostgresWaiterStore on one connection, which the store
// has begun. Other servers write meanwhile: Find holds the waiter's row (FOR UPDATE), the counts hold
// their table_sizes row, and an Insert that meets a row added meanwhile throws EPgConflict, on which
// the store runs the transaction again.
class TPostgresWaiterTransaction : public TWaiterTransaction {
public:
    explicit TPostgresWaiterTransaction(TPgConnection& connection) : connection_(connection) {}

    std::optional<TWaiter> Find(const std::string& name) override;
    std::size_t WaiterCount() override;
    void Insert(const TWaiter& waiter) override;
    void Update(const TWaiter& waiter) override;
    bool Remove(const std::string& name) override;
    bool HasInvitation(const std::string& invitee, const std::string& inviterName) override;
    std::size_t InvitationCountFor(const std::string& invitee) override;
    std::size_t InvitationCount() override;
    void AddInvitation(const TStoredInvitation& invitation) override;

    // A row of the columns name, game_type, have_ip, address, addresses, port, first_seen, last_seen.
    static TWaiter ReadWaiter(const TPgResult& result, int row);

private:
    TPgConnection& connection_;
};

}  // namespace karvel
