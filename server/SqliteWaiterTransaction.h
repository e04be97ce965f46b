#pragma once

#include <memory>

#include "SqliteStatement.h"
#include "WaiterStore.h"

struct sqlite3;

namespace karvel {

// The reads and writes of a transaction of TSqliteWaiterStore, which has begun it (one connection,
// BEGIN IMMEDIATE: nothing else writes meanwhile, so each read stays true by itself).
class TSqliteWaiterTransaction : public TWaiterTransaction {
public:
    explicit TSqliteWaiterTransaction(sqlite3* db);

    std::optional<TWaiter> Find(const std::string& name) override;
    std::size_t WaiterCount() override;
    void Insert(const TWaiter& waiter) override;
    void Update(const TWaiter& waiter) override;
    bool Remove(const std::string& name) override;
    bool HasInvitation(const std::string& invitee, const std::string& inviterName) override;
    std::size_t InvitationCountFor(const std::string& invitee) override;
    std::size_t InvitationCount() override;
    void AddInvitation(const TStoredInvitation& invitation) override;

    static TWaiter ReadWaiter(const TSqliteStatement& row);

private:
    std::size_t Count(TSqliteStatement& statement);
    void Write(TSqliteStatement& statement, const TWaiter& waiter);

    sqlite3* db_;
    std::unique_ptr<TSqliteStatement> find_, countWaiters_, insert_, update_, removeWaiter_, removeInvitationsFor_;
    std::unique_ptr<TSqliteStatement> hasInvitation_, countInvitationsFor_, countInvitations_, addInvitation_;
};

}  // namespace karvel
