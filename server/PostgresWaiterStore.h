#pragma once

#include <string>

#include "PgConnectionPool.h"
#include "WaiterStore.h"

namespace karvel {

// The waiter store in a PostgreSQL database that several servers share. Each call borrows a
// connection of the pool; a call that collides with another server's is run again, and one whose
// connection was lost is run once more on a new connection before it gives up (EStoreUnavailable).
class TPostgresWaiterStore : public TWaiterStore {
public:
    // Connects and brings the tables up to date; throws EStoreError when it cannot.
    TPostgresWaiterStore(const std::string& uri, std::size_t connections);

    void Transaction(const std::function<void(TWaiterTransaction&)>& work) override;
    bool Refresh(const TWaiter& waiter, std::int64_t currentSinceMs) override;
    std::vector<TWaiter> List(std::int64_t seenSinceMs, const std::string& exceptName, std::size_t limit) override;
    std::optional<TStoredInvitation> TakeInvitation(const std::string& invitee, std::int64_t createdSinceMs) override;
    void Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) override;

    static bool IsUri(const std::string& database);

private:
    // Runs work (one statement, or BEGIN ... COMMIT) on a borrowed connection, again as said above.
    template <typename Work>
    auto Retrying(Work&& work);
    template <typename Work>
    void InTransaction(TPgConnection& connection, Work&& work);

    TPgConnectionPool pool_;
};

}  // namespace karvel
