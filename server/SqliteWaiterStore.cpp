#include "SqliteWaiterStore.h"

#include <sqlite3.h>

#include "StoreError.h"

namespace karvel {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS waiters (
    name        TEXT PRIMARY KEY NOT NULL,
    game_type   INTEGER NOT NULL,
    have_ip     INTEGER NOT NULL,
    address     TEXT NOT NULL,
    addresses   TEXT NOT NULL,
    port        INTEGER NOT NULL,
    first_seen  INTEGER NOT NULL,
    last_seen   INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS waiters_by_last_seen ON waiters (last_seen);
CREATE INDEX IF NOT EXISTS waiters_by_first_seen ON waiters (first_seen);
CREATE TABLE IF NOT EXISTS invitations (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    invitee         TEXT NOT NULL,
    inviter_name    TEXT NOT NULL,
    inviter_address TEXT NOT NULL,
    game_type       INTEGER NOT NULL,
    created         INTEGER NOT NULL,
    UNIQUE (invitee, inviter_name)
);
CREATE INDEX IF NOT EXISTS invitations_by_created ON invitations (created);
)sql";

// Resets a query statement however the reading of its rows ends.
class TResetOnExit {
public:
    explicit TResetOnExit(TSqliteStatement& statement) : statement_(statement) {}
    ~TResetOnExit() { statement_.Reset(); }

private:
    TSqliteStatement& statement_;
};

}  // namespace

TSqliteWaiterStore::TSqliteWaiterStore(const std::string& path) {
    // No SQLITE_OPEN_URI: the path is a file name and nothing else.
    int result = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw EStoreError("cannot open the database " + path + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db_, 2000);
        // WAL keeps a poll from waiting on the disk for every write; a crash loses at most the
        // last few polls, which the players repeat within 30 s anyway.
        if (path != ":memory:") {
            Execute("PRAGMA journal_mode=WAL");
            Execute("PRAGMA synchronous=NORMAL");
        }
        Execute(kSchema);
        upsert_ = std::make_unique<TSqliteStatement>(
            db_,
            "INSERT INTO waiters (name, game_type, have_ip, address, addresses, port, first_seen, last_seen) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (name) DO UPDATE SET game_type = ?2, "
            "have_ip = ?3, address = ?4, addresses = ?5, port = ?6, first_seen = ?7, last_seen = ?8");
        find_ = std::make_unique<TSqliteStatement>(
            db_,
            "SELECT name, game_type, have_ip, address, addresses, port, first_seen, last_seen FROM waiters "
            "WHERE name = ?1");
        countWaiters_ = std::make_unique<TSqliteStatement>(db_, "SELECT count(*) FROM waiters");
        list_ = std::make_unique<TSqliteStatement>(
            db_,
            "SELECT name, game_type, have_ip, address, addresses, port, first_seen, last_seen FROM waiters "
            "WHERE last_seen >= ?1 AND name <> ?2 AND instr(address, ':') = 0 ORDER BY first_seen, name LIMIT ?3");
        removeWaiter_ = std::make_unique<TSqliteStatement>(db_, "DELETE FROM waiters WHERE name = ?1");
        removeInvitationsFor_ = std::make_unique<TSqliteStatement>(db_, "DELETE FROM invitations WHERE invitee = ?1");
        addInvitation_ = std::make_unique<TSqliteStatement>(
            db_,
            "INSERT OR REPLACE INTO invitations (invitee, inviter_name, inviter_address, game_type, created) "
            "VALUES (?1, ?2, ?3, ?4, ?5)");
        hasInvitation_ = std::make_unique<TSqliteStatement>(
            db_, "SELECT 1 FROM invitations WHERE invitee = ?1 AND inviter_name = ?2");
        countInvitations_ = std::make_unique<TSqliteStatement>(db_, "SELECT count(*) FROM invitations");
        countInvitationsFor_ =
            std::make_unique<TSqliteStatement>(db_, "SELECT count(*) FROM invitations WHERE invitee = ?1");
        oldestInvitation_ = std::make_unique<TSqliteStatement>(
            db_,
            "SELECT id, invitee, inviter_name, inviter_address, game_type, created FROM invitations "
            "WHERE invitee = ?1 AND created >= ?2 ORDER BY created, id LIMIT 1");
        removeInvitation_ = std::make_unique<TSqliteStatement>(db_, "DELETE FROM invitations WHERE id = ?1");
        expireWaiters_ = std::make_unique<TSqliteStatement>(db_, "DELETE FROM waiters WHERE last_seen < ?1");
        expireInvitations_ = std::make_unique<TSqliteStatement>(db_, "DELETE FROM invitations WHERE created < ?1");
        begin_ = std::make_unique<TSqliteStatement>(db_, "BEGIN IMMEDIATE");
        commit_ = std::make_unique<TSqliteStatement>(db_, "COMMIT");
        rollback_ = std::make_unique<TSqliteStatement>(db_, "ROLLBACK");
    } catch (...) {
        Close();
        throw;
    }
}

TSqliteWaiterStore::~TSqliteWaiterStore() { Close(); }

void TSqliteWaiterStore::Close() {
    // The statements must be finalised before the connection closes.
    for (auto* statement :
         {&upsert_, &find_, &countWaiters_, &list_, &removeWaiter_, &removeInvitationsFor_, &addInvitation_,
          &hasInvitation_, &countInvitations_, &countInvitationsFor_, &oldestInvitation_, &removeInvitation_,
          &expireWaiters_, &expireInvitations_, &begin_, &commit_, &rollback_})
        statement->reset();
    sqlite3_close(db_);
    db_ = nullptr;
}

void TSqliteWaiterStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw EStoreError("database error: " + message);
    }
}

TWaiter TSqliteWaiterStore::ReadWaiter(const TSqliteStatement& row) {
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

template <typename TWork>
auto TSqliteWaiterStore::InTransaction(TWork work) {
    begin_->Run();
    try {
        auto result = work();
        commit_->Run();
        return result;
    } catch (...) {
        rollback_->Run();
        throw;
    }
}

TNameClaim TSqliteWaiterStore::Claim(const TWaiter& waiter, std::int64_t currentSinceMs) {
    return InTransaction([&] {
        std::optional<TWaiter> known = Find(waiter.name);
        bool current = known && known->lastSeenMs >= currentSinceMs;
        if (current && known->address != waiter.address) return TNameClaim::ncHeldElsewhere;
        if (known && !current && known->address != waiter.address) removeInvitationsFor_->Bind(1, waiter.name).Run();
        upsert_->Bind(1, waiter.name)
            .Bind(2, std::int64_t{waiter.gameType})
            .Bind(3, std::int64_t{waiter.haveIp ? 1 : 0})
            .Bind(4, waiter.address)
            .Bind(5, waiter.addresses)
            .Bind(6, std::int64_t{waiter.port})
            .Bind(7, current ? known->firstSeenMs : waiter.firstSeenMs)
            .Bind(8, waiter.lastSeenMs)
            .Run();
        return TNameClaim::ncDone;
    });
}

std::optional<TWaiter> TSqliteWaiterStore::Find(const std::string& name) {
    TResetOnExit reset(*find_);
    find_->Bind(1, name);
    if (!find_->Step()) return std::nullopt;
    return ReadWaiter(*find_);
}

std::size_t TSqliteWaiterStore::WaiterCount() {
    TResetOnExit reset(*countWaiters_);
    return countWaiters_->Step() ? static_cast<std::size_t>(countWaiters_->Int(0)) : 0;
}

std::vector<TWaiter> TSqliteWaiterStore::List(std::int64_t seenSinceMs, const std::string& exceptName,
                                              std::size_t limit) {
    TResetOnExit reset(*list_);
    list_->Bind(1, seenSinceMs).Bind(2, exceptName).Bind(3, static_cast<std::int64_t>(limit));
    std::vector<TWaiter> waiters;
    while (list_->Step()) waiters.push_back(ReadWaiter(*list_));
    return waiters;
}

TNameClaim TSqliteWaiterStore::Remove(const std::string& name, const std::string& address,
                                      std::int64_t currentSinceMs) {
    return InTransaction([&] {
        std::optional<TWaiter> known = Find(name);
        if (known && known->lastSeenMs >= currentSinceMs && known->address != address)
            return TNameClaim::ncHeldElsewhere;
        removeWaiter_->Bind(1, name).Run();
        removeInvitationsFor_->Bind(1, name).Run();
        return TNameClaim::ncDone;
    });
}

void TSqliteWaiterStore::AddInvitation(const TStoredInvitation& invitation) {
    addInvitation_->Bind(1, invitation.invitee)
        .Bind(2, invitation.inviterName)
        .Bind(3, invitation.inviterAddress)
        .Bind(4, std::int64_t{invitation.gameType})
        .Bind(5, invitation.createdMs)
        .Run();
}

bool TSqliteWaiterStore::HasInvitation(const std::string& invitee, const std::string& inviterName) {
    TResetOnExit reset(*hasInvitation_);
    hasInvitation_->Bind(1, invitee).Bind(2, inviterName);
    return hasInvitation_->Step();
}

std::size_t TSqliteWaiterStore::InvitationCount() {
    TResetOnExit reset(*countInvitations_);
    return countInvitations_->Step() ? static_cast<std::size_t>(countInvitations_->Int(0)) : 0;
}

std::size_t TSqliteWaiterStore::InvitationCountFor(const std::string& invitee) {
    TResetOnExit reset(*countInvitationsFor_);
    countInvitationsFor_->Bind(1, invitee);
    return countInvitationsFor_->Step() ? static_cast<std::size_t>(countInvitationsFor_->Int(0)) : 0;
}

std::optional<TStoredInvitation> TSqliteWaiterStore::TakeInvitation(const std::string& invitee,
                                                                    std::int64_t createdSinceMs) {
    std::int64_t id = 0;
    TStoredInvitation invitation;
    {
        TResetOnExit reset(*oldestInvitation_);
        oldestInvitation_->Bind(1, invitee).Bind(2, createdSinceMs);
        if (!oldestInvitation_->Step()) return std::nullopt;
        id = oldestInvitation_->Int(0);
        invitation.invitee = oldestInvitation_->Text(1);
        invitation.inviterName = oldestInvitation_->Text(2);
        invitation.inviterAddress = oldestInvitation_->Text(3);
        invitation.gameType = static_cast<int>(oldestInvitation_->Int(4));
        invitation.createdMs = oldestInvitation_->Int(5);
    }
    removeInvitation_->Bind(1, id).Run();
    return invitation;
}

void TSqliteWaiterStore::Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) {
    expireWaiters_->Bind(1, waitersBeforeMs).Run();
    expireInvitations_->Bind(1, invitationsBeforeMs).Run();
}

}  // namespace karvel
