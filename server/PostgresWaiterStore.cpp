/*
 * Keeps waiters and invitations in PostgreSQL tables that several servers can share. The calls
 * that touch the tables go through Retrying, which borrows a connection and runs the work on it,
 * again after a collision or once more on a fresh connection. Refresh, List and TakeInvitation are
 * one statement each and need no explicit transaction; Transaction and Expire wrap their work in
 * InTransaction. The constructor upgrades the schema first, since the statements below rely on its
 * tables.
 */
#include "PostgresWaiterStore.h"

#include "PgSchema.h"
#include "PostgresWaiterTransaction.h"

namespace karvel {

namespace {

using T = TPgStatement;

// Collisions are brief (two servers adding the same name at once); these many in a row are not.
constexpr int kConflictAttempts = 8;

// Matches only while the row has the same name and address and was seen recently enough. RETURNING
// yields a row just when one was updated, which is what Refresh looks for.
const TPgStatement kRefresh = {
    "waiter_refresh",
    "UPDATE waiters SET game_type = $2, have_ip = $3 <> 0, addresses = $5, port = $6, last_seen = $7 "
    "WHERE name = $1 AND address = $4 AND last_seen >= $8 RETURNING 1",
    {T::tBytes, T::tInt4, T::tInt4, T::tText, T::tText, T::tInt4, T::tInt8, T::tInt8}};
// Leaves out the asking player and every address with a colon, that is IPv6. The name settles the
// order between equal first_seen values, so LIMIT does not cut at random.
const TPgStatement kList = {
    "waiter_list",
    "SELECT name, game_type, have_ip::integer, address, addresses, port, first_seen, last_seen FROM waiters "
    "WHERE last_seen >= $1 AND name <> $2 AND strpos(address, ':') = 0 ORDER BY first_seen, name LIMIT $3",
    {T::tInt8, T::tBytes, T::tInt8}};
// SKIP LOCKED: a server taking the oldest invitation at the same moment leaves this one the next.
const TPgStatement kTakeInvitation = {
    "invitation_take",
    "DELETE FROM invitations WHERE id = (SELECT id FROM invitations WHERE invitee = $1 AND created >= $2 "
    "ORDER BY created, id LIMIT 1 FOR UPDATE SKIP LOCKED) "
    "RETURNING invitee, inviter_name, inviter_address, game_type, created",
    {T::tBytes, T::tInt8}};
const TPgStatement kExpiryLock = {
    "expiry_lock", "SELECT pg_try_advisory_xact_lock($1, $2)::integer", {T::tInt4, T::tInt4}};
// Another server expired within the last second: nothing to do. A cut-off far ahead of ours (a clock
// that was wrong) does not stop expiry for good.
const TPgStatement kExpiryTurn = {
    "expiry_turn",
    "UPDATE expiry SET waiters_before = $1 WHERE waiters_before IS NULL OR waiters_before < $1 - 1000 "
    "OR waiters_before > $1 + 60000 "
    "RETURNING 1",
    {T::tInt8}};
const TPgStatement kExpireWaiters = {"expire_waiters", "DELETE FROM waiters WHERE last_seen < $1", {T::tInt8}};
const TPgStatement kExpireInvitations = {
    "expire_invitations", "DELETE FROM invitations WHERE created < $1", {T::tInt8}};

}  // namespace

// Work starts from the beginning on each attempt, so it must not build on what an earlier one left
// behind. The return type is deduced, so this definition has to stand above its callers.
template <typename Work>
auto TPostgresWaiterStore::Retrying(Work&& work) {
    TPgConnectionPool::TLease lease = pool_.Borrow();
    bool reconnected = false;
    for (int conflicts = 0;;) {
        try {
            return work(*lease);
        } catch (const EPgConflict&) {
            // The eighth collision is passed on, so there are at most seven reruns for this
            // reason.
            if (++conflicts >= kConflictAttempts) throw;
        } catch (const EStoreUnavailable&) {
            // An idle connection finds out it was lost only when used: once on a new one. A statement
            // that timed out on a sound connection would only time out again.
            if (reconnected || !lease->Broken()) throw;
            reconnected = true;
            lease.Reconnect();
        }
    }
}

// Commits when work returns, even early, and rolls back when it throws. The first exception is the
// one passed on, even if ROLLBACK fails with a store error too, because Retrying chooses by its
// type.
template <typename Work>
void TPostgresWaiterStore::InTransaction(TPgConnection& connection, Work&& work) {
    connection.Execute("BEGIN");
    try {
        work();
        connection.Execute("COMMIT");
    } catch (...) {
        if (!connection.Broken()) {
            try {
                connection.Execute("ROLLBACK");
            } catch (const EStoreError&) {
                // The connection is dropped on its return to the pool.
            }
        }
        throw;
    }
}

// The try before the initialiser list also covers pool_, whose constructor already connects. Both
// handlers keep the kind of error and add the URI as Redacted gives it.
TPostgresWaiterStore::TPostgresWaiterStore(const std::string& uri, std::size_t connections) try
    : pool_(uri, connections) {
    Retrying([](TPgConnection& connection) { return TPgSchema::Upgrade(connection); });
} catch (const EStoreUnavailable& error) {
    throw EStoreUnavailable("cannot open the database " + TPgConnection::Redacted(uri) + ": " + error.what());
} catch (const EStoreError& error) {
    throw EStoreError("cannot open the database " + TPgConnection::Redacted(uri) + ": " + error.what());
}

// Looks at the beginning only; a key=value string, though libpq takes it, gives false.
bool TPostgresWaiterStore::IsUri(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

// A rerun calls work again with a new tables object, so whatever work sets outside the database
// must be set afresh on each call.
void TPostgresWaiterStore::Transaction(const std::function<void(TWaiterTransaction&)>& work) {
    Retrying([&](TPgConnection& connection) {
        InTransaction(connection, [&] {
            TPostgresWaiterTransaction tables(connection);
            work(tables);
        });
    });
}

bool TPostgresWaiterStore::Refresh(const TWaiter& waiter, std::int64_t currentSinceMs) {
    return Retrying([&](TPgConnection& connection) {
        return connection
                   .Run(kRefresh, TPgParams()
                                      .Bytes(waiter.name)
                                      .Int4(waiter.gameType)
                                      .Int4(waiter.haveIp ? 1 : 0)
                                      .Bytes(waiter.address)
                                      .Bytes(waiter.addresses)
                                      .Int4(waiter.port)
                                      .Int8(waiter.lastSeenMs)
                                      .Int8(currentSinceMs))
                   .Rows() > 0;
    });
}

std::vector<TWaiter> TPostgresWaiterStore::List(std::int64_t seenSinceMs, const std::string& exceptName,
                                                std::size_t limit) {
    return Retrying([&](TPgConnection& connection) {
        TPgResult result = connection.Run(
            kList, TPgParams().Int8(seenSinceMs).Bytes(exceptName).Int8(static_cast<std::int64_t>(limit)));
        // Built inside the work, so a rerun starts from an empty list.
        std::vector<TWaiter> waiters;
        for (int row = 0; row < result.Rows(); ++row)
            waiters.push_back(TPostgresWaiterTransaction::ReadWaiter(result, row));
        return waiters;
    });
}

// Finding and deleting are one statement, so two callers cannot be given the same invitation. The
// columns are read in the order of RETURNING.
std::optional<TStoredInvitation> TPostgresWaiterStore::TakeInvitation(const std::string& invitee,
                                                                      std::int64_t createdSinceMs) {
    return Retrying([&](TPgConnection& connection) -> std::optional<TStoredInvitation> {
        TPgResult result = connection.Run(kTakeInvitation, TPgParams().Bytes(invitee).Int8(createdSinceMs));
        if (result.Rows() == 0) return std::nullopt;
        return TStoredInvitation{result.Bytes(0, 0), result.Bytes(0, 1), result.Bytes(0, 2),
                                 static_cast<int>(result.Int(0, 3)), result.Int(0, 4)};
    });
}

void TPostgresWaiterStore::Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) {
    Retrying([&](TPgConnection& connection) {
        InTransaction(connection, [&] {
            // One server at a time; the others go on serving instead of queueing behind it.
            if (connection.Run(kExpiryLock, TPgParams().Int4(TPgSchema::kLockClass).Int4(TPgSchema::kExpiryLock))
                    .Int(0, 0) == 0)
                return;
            // With a cut-off of 100000, a stored 99500 gives no row and nothing is deleted, while
            // 98900 or 170000 is replaced and the deletes follow.
            if (connection.Run(kExpiryTurn, TPgParams().Int8(waitersBeforeMs)).Rows() == 0) return;
            connection.Run(kExpireWaiters, TPgParams().Int8(waitersBeforeMs));
            connection.Run(kExpireInvitations, TPgParams().Int8(invitationsBeforeMs));
        });
    });
}

}  // namespace karvel
