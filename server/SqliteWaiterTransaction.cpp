/*
 * Runs the single reads and writes of a transaction that its creator begins and ends; nothing here
 * locks, commits or rolls back. Statements are prepared once against existing tables and reused by
 * later transactions on the same connection. Each must therefore be reset after use: reads do it
 * through TResetOnExit, writes through Run.
 */
#include "SqliteWaiterTransaction.h"

#include <sqlite3.h>

namespace karvel {

TSqliteWaiterTransaction::TSqliteWaiterTransaction(sqlite3* db) : db_(db) {
    find_ = std::make_unique<TSqliteStatement>(
        db_,
        "SELECT name, game_type, have_ip, address, addresses, port, first_seen, last_seen FROM waiters "
        "WHERE name = ?1");
    countWaiters_ = std::make_unique<TSqliteStatement>(db_, "SELECT count(*) FROM waiters");
    insert_ = std::make_unique<TSqliteStatement>(
        db_,
        "INSERT INTO waiters (name, game_type, have_ip, address, addresses, port, first_seen, last_seen) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    // Unlike the store's refresh statement, this one also sets address and first_seen and checks
    // neither age nor holder; the caller has decided that already.
    update_ = std::make_unique<TSqliteStatement>(
        db_,
        "UPDATE waiters SET game_type = ?2, have_ip = ?3, address = ?4, addresses = ?5, port = ?6, "
        "first_seen = ?7, last_seen = ?8 WHERE name = ?1");
    removeWaiter_ = std::make_unique<TSqliteStatement>(db_, "DELETE FROM waiters WHERE name = ?1");
    removeInvitationsFor_ = std::make_unique<TSqliteStatement>(db_, "DELETE FROM invitations WHERE invitee = ?1");
    hasInvitation_ =
        std::make_unique<TSqliteStatement>(db_, "SELECT 1 FROM invitations WHERE invitee = ?1 AND inviter_name = ?2");
    countInvitationsFor_ =
        std::make_unique<TSqliteStatement>(db_, "SELECT count(*) FROM invitations WHERE invitee = ?1");
    countInvitations_ = std::make_unique<TSqliteStatement>(db_, "SELECT count(*) FROM invitations");
    // REPLACE deletes the row with the same invitee and inviter_name and inserts a new one with a
    // new id. An invitation made at 500 and repeated at 900 thus leaves one row, created at 900,
    // which queues by that later time.
    addInvitation_ = std::make_unique<TSqliteStatement>(
        db_,
        "INSERT OR REPLACE INTO invitations (invitee, inviter_name, inviter_address, game_type, created) "
        "VALUES (?1, ?2, ?3, ?4, ?5)");
}

// Reads by position, so the SELECT lists of find_ here and list_ in the store must both keep this
// column order.
TWaiter TSqliteWaiterTransaction::ReadWaiter(const TSqliteStatement& row) {
    TWaiter waiter;
    waiter.name = row.Text(0);
    waiter.gameType = static_cast<int>(row.Int(1));
    waiter.haveIp = row.Int(2) != 0;
    waiter.address = row.Text(3);
    waiter.addresses = row.Text(4);
    waiter.port = static_cast<int>(row.Int(5));
    waiter.firstSeenMs = row.Int(6);
    waiter.lastSeenMs = row.Int(7);
    return waiter;
}

// Parameters must be bound before the call. The count is read before the guard resets the
// statement.
std::size_t TSqliteWaiterTransaction::Count(TSqliteStatement& statement) {
    TSqliteStatement::TResetOnExit reset(statement);
    return statement.Step() ? static_cast<std::size_t>(statement.Int(0)) : 0;
}

// Serves both insert_ and update_, which is why they number their parameters alike; in update_ ?1
// picks the row instead of being stored.
void TSqliteWaiterTransaction::Write(TSqliteStatement& statement, const TWaiter& waiter) {
    statement.Bind(1, waiter.name)
        .Bind(2, std::int64_t{waiter.gameType})
        .Bind(3, std::int64_t{waiter.haveIp ? 1 : 0})
        .Bind(4, waiter.address)
        .Bind(5, waiter.addresses)
        .Bind(6, std::int64_t{waiter.port})
        .Bind(7, waiter.firstSeenMs)
        .Bind(8, waiter.lastSeenMs)
        .Run();
}

std::optional<TWaiter> TSqliteWaiterTransaction::Find(const std::string& name) {
    TSqliteStatement::TResetOnExit reset(*find_);
    find_->Bind(1, name);
    if (!find_->Step()) return std::nullopt;
    // The waiter is built before the guard's destructor resets the row it is read from.
    return ReadWaiter(*find_);
}

std::size_t TSqliteWaiterTransaction::WaiterCount() { return Count(*countWaiters_); }

void TSqliteWaiterTransaction::Insert(const TWaiter& waiter) { Write(*insert_, waiter); }

void TSqliteWaiterTransaction::Update(const TWaiter& waiter) { Write(*update_, waiter); }

bool TSqliteWaiterTransaction::Remove(const std::string& name) {
    removeWaiter_->Bind(1, name).Run();
    // Must be read before the next DELETE, which overwrites the count: a waiter without
    // invitations would otherwise be reported as not there.
    bool removed = sqlite3_changes(db_) > 0;
    removeInvitationsFor_->Bind(1, name).Run();
    return removed;
}

// Only the presence of a row matters. Age is not checked, so an old invitation counts until it is
// taken, expired or removed.
bool TSqliteWaiterTransaction::HasInvitation(const std::string& invitee, const std::string& inviterName) {
    TSqliteStatement::TResetOnExit reset(*hasInvitation_);
    hasInvitation_->Bind(1, invitee).Bind(2, inviterName);
    return hasInvitation_->Step();
}

std::size_t TSqliteWaiterTransaction::InvitationCountFor(const std::string& invitee) {
    countInvitationsFor_->Bind(1, invitee);
    return Count(*countInvitationsFor_);
}

std::size_t TSqliteWaiterTransaction::InvitationCount() { return Count(*countInvitations_); }

// No limit is checked here and the invitee need not exist; Invite checks both before calling. The
// id is left to SQLite.
void TSqliteWaiterTransaction::AddInvitation(const TStoredInvitation& invitation) {
    addInvitation_->Bind(1, invitation.invitee)
        .Bind(2, invitation.inviterName)
        .Bind(3, invitation.inviterAddress)
        .Bind(4, std::int64_t{invitation.gameType})
        .Bind(5, invitation.createdMs)
        .Run();
}

}  // namespace karvel
