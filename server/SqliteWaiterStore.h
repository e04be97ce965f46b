#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "SqliteStatement.h"
#include "SqliteWaiterTransaction.h"
#include "WaiterStore.h"

struct sqlite3;

namespace karvel {

// The waiter store in an SQLite database: a file that outlives restarts, or ":memory:". One
// connection, so one call at a time: the others wait for it.
class TSqliteWaiterStore : public TWaiterStore {
public:
    // Opens or creates the database; throws EStoreError when it cannot, or when the file is not one.
    explicit TSqliteWaiterStore(const std::string& path);
    ~TSqliteWaiterStore() override;

    void Transaction(const std::function<void(TWaiterTransaction&)>& work) override;
    bool Refresh(const TWaiter& waiter, std::int64_t currentSinceMs) override;
    std::vector<TWaiter> List(std::int64_t seenSinceMs, const std::string& exceptName, std::size_t limit) override;
    std::optional<TStoredInvitation> TakeInvitation(const std::string& invitee, std::int64_t createdSinceMs) override;
    void Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) override;

private:
    void Execute(const char* sql);
    void Close();
    // Runs work between BEGIN IMMEDIATE and COMMIT, rolled back when it throws; the lock is held.
    template <typename Work>
    void Atomically(Work&& work);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<TSqliteWaiterTransaction> tables_;
    std::unique_ptr<TSqliteStatement> refresh_, list_, oldestInvitation_, removeInvitation_, expireWaiters_,
        expireInvitations_;
    std::unique_ptr<TSqliteStatement> begin_, commit_, rollback_;
};

}  // namespace karvel
