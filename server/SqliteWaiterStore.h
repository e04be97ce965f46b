#pragma once

#include <memory>
#include <string>

#include "SqliteStatement.h"
#include "WaiterStore.h"

struct sqlite3;

namespace karvel {

// The waiter store in an SQLite database: a file that outlives restarts, or ":memory:".
class TSqliteWaiterStore : public TWaiterStore {
public:
    // Opens or creates the database; throws EStoreError when it cannot, or when the file is not one.
    explicit TSqliteWaiterStore(const std::string& path);
    ~TSqliteWaiterStore() override;

    TNameClaim Claim(const TWaiter& waiter, std::int64_t currentSinceMs) override;
    std::optional<TWaiter> Find(const std::string& name) override;
    std::size_t WaiterCount() override;
    std::vector<TWaiter> List(std::int64_t seenSinceMs, const std::string& exceptName, std::size_t limit) override;
    TNameClaim Remove(const std::string& name, const std::string& address, std::int64_t currentSinceMs) override;

    void AddInvitation(const TStoredInvitation& invitation) override;
    bool HasInvitation(const std::string& invitee, const std::string& inviterName) override;
    std::size_t InvitationCount() override;
    std::size_t InvitationCountFor(const std::string& invitee) override;
    std::optional<TStoredInvitation> TakeInvitation(const std::string& invitee, std::int64_t createdSinceMs) override;

    void Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) override;

private:
    void Execute(const char* sql);
    void Close();
    static TWaiter ReadWaiter(const TSqliteStatement& row);
    // Runs work between BEGIN IMMEDIATE and COMMIT, or rolls back when it throws.
    template <typename TWork>
    auto InTransaction(TWork work);

    sqlite3* db_ = nullptr;
    std::unique_ptr<TSqliteStatement> upsert_, find_, countWaiters_, list_, removeWaiter_, removeInvitationsFor_;
    std::unique_ptr<TSqliteStatement> addInvitation_, hasInvitation_, countInvitations_, countInvitationsFor_;
    std::unique_ptr<TSqliteStatement> oldestInvitation_, removeInvitation_, expireWaiters_, expireInvitations_;
    std::unique_ptr<TSqliteStatement> begin_, commit_, rollback_;
};

}  // namespace karvel
