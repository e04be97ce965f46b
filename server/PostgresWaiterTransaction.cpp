#include "PostgresWaiterTransaction.h"

#include "PgConnection.h"

namespace karvel {

namespace {

using T = TPgStatement;

const TPgStatement kFind = {
    "waiter_find",
    "SELECT name, game_type, have_ip::integer, address, addresses, port, first_seen, last_seen FROM waiters "
    "WHERE name = $1 FOR UPDATE",
    {T::tBytes}};
const TPgStatement kCountWaiters = {
    "waiter_count", "SELECT size FROM table_sizes WHERE table_name = 'waiters' FOR UPDATE", {}};
// DO NOTHING: a row that appeared since Find is another server's new waiter, and the whole
// decision has to be taken again.
const TPgStatement kInsert = {
    "waiter_insert",
    "INSERT INTO waiters (name, game_type, have_ip, address, addresses, port, first_seen, last_seen) "
    "VALUES ($1, $2, $3 <> 0, $4, $5, $6, $7, $8) ON CONFLICT (name) DO NOTHING RETURNING 1",
    {T::tBytes, T::tInt4, T::tInt4, T::tText, T::tText, T::tInt4, T::tInt8, T::tInt8}};
const TPgStatement kUpdate = {
    "waiter_update",
    "UPDATE waiters SET game_type = $2, have_ip = $3 <> 0, address = $4, addresses = $5, port = $6, "
    "first_seen = $7, last_seen = $8 WHERE name = $1",
    {T::tBytes, T::tInt4, T::tInt4, T::tText, T::tText, T::tInt4, T::tInt8, T::tInt8}};
const TPgStatement kRemove = {"waiter_remove",
                              "WITH gone AS (DELETE FROM waiters WHERE name = $1 RETURNING 1), "
                              "dropped AS (DELETE FROM invitations WHERE invitee = $1) SELECT count(*) FROM gone",
                              {T::tBytes}};
const TPgStatement kHasInvitation = {
    "invitation_has", "SELECT 1 FROM invitations WHERE invitee = $1 AND inviter_name = $2", {T::tBytes, T::tBytes}};
const TPgStatement kCountInvitationsFor = {
    "invitation_count_for", "SELECT count(*) FROM invitations WHERE invitee = $1", {T::tBytes}};
const TPgStatement kCountInvitations = {
    "invitation_count", "SELECT size FROM table_sizes WHERE table_name = 'invitations' FOR UPDATE", {}};
// A replaced invitation takes a new id, so that it queues as the new one it is.
const TPgStatement kAddInvitation = {
    "invitation_add",
    "INSERT INTO invitations (invitee, inviter_name, inviter_address, game_type, created) "
    "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (invitee, inviter_name) DO UPDATE SET id = DEFAULT, "
    "inviter_address = EXCLUDED.inviter_address, game_type = EXCLUDED.game_type, created = EXCLUDED.created",
    {T::tBytes, T::tBytes, T::tText, T::tInt4, T::tInt8}};

TPgParams WaiterParams(const TWaiter& waiter) {
    return TPgParams()
        .Bytes(waiter.name)
        .Int4(waiter.gameType)
        .Int4(waiter.haveIp ? 1 : 0)
        .Bytes(waiter.address)
        .Bytes(waiter.addresses)
        .Int4(waiter.port)
        .Int8(waiter.firstSeenMs)
        .Int8(waiter.lastSeenMs);
}

std::size_t CountOf(const TPgResult& result) {
    return result.Rows() == 0 ? 0 : static_cast<std::size_t>(result.Int(0, 0));
}

}  // namespace

TWaiter TPostgresWaiterTransaction::ReadWaiter(const TPgResult& result, int row) {
    TWaiter waiter;
    waiter.name = result.Bytes(row, 0);
    waiter.gameType = static_cast<int>(result.Int(row, 1));
    waiter.haveIp = result.Int(row, 2) != 0;
    waiter.address = result.Bytes(row, 3);
    waiter.addresses = result.Bytes(row, 4);
    waiter.port = static_cast<int>(result.Int(row, 5));
    waiter.firstSeenMs = result.Int(row, 6);
    waiter.lastSeenMs = result.Int(row, 7);
    return waiter;
}

std::optional<TWaiter> TPostgresWaiterTransaction::Find(const std::string& name) {
    TPgResult result = connection_.Run(kFind, TPgParams().Bytes(name));
    if (result.Rows() == 0) return std::nullopt;
    return ReadWaiter(result, 0);
}

std::size_t TPostgresWaiterTransaction::WaiterCount() { return CountOf(connection_.Run(kCountWaiters)); }

void TPostgresWaiterTransaction::Insert(const TWaiter& waiter) {
    if (connection_.Run(kInsert, WaiterParams(waiter)).Rows() == 0)
        throw EPgConflict("another server added the waiter meanwhile");
}

void TPostgresWaiterTransaction::Update(const TWaiter& waiter) { connection_.Run(kUpdate, WaiterParams(waiter)); }

bool TPostgresWaiterTransaction::Remove(const std::string& name) {
    return CountOf(connection_.Run(kRemove, TPgParams().Bytes(name))) > 0;
}

bool TPostgresWaiterTransaction::HasInvitation(const std::string& invitee, const std::string& inviterName) {
    return connection_.Run(kHasInvitation, TPgParams().Bytes(invitee).Bytes(inviterName)).Rows() > 0;
}

std::size_t TPostgresWaiterTransaction::InvitationCountFor(const std::string& invitee) {
    return CountOf(connection_.Run(kCountInvitationsFor, TPgParams().Bytes(invitee)));
}

std::size_t TPostgresWaiterTransaction::InvitationCount() { return CountOf(connection_.Run(kCountInvitations)); }

void TPostgresWaiterTransaction::AddInvitation(const TStoredInvitation& invitation) {
    connection_.Run(kAddInvitation, TPgParams()
                                        .Bytes(invitation.invitee)
                                        .Bytes(invitation.inviterName)
                                        .Bytes(invitation.inviterAddress)
                                        .Int4(invitation.gameType)
                                        .Int8(invitation.createdMs));
}

}  // namespace karvel
