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
        tables_ = std::make_unique<TSqliteWaiterTransaction>(db_);
        refresh_ = std::make_unique<TSqliteStatement>(
            db_,
            "UPDATE waiters SET game_type = ?2, have_ip = ?3, addresses = ?5, port = ?6, last_seen = ?7 "
            "WHERE name = ?1 AND address = ?4 AND last_seen >= ?8");
        list_ = std::make_unique<TSqliteStatement>(
            db_,
            "SELECT name, game_type, have_ip, address, addresses, port, first_seen, last_seen FROM waiters "
            "WHERE last_seen >= ?1 AND name <> ?2 AND instr(address, ':') = 0 ORDER BY first_seen, name LIMIT ?3");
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
    tables_.reset();
    for (auto* statement : {&refresh_, &list_, &oldestInvitation_, &removeInvitation_, &expireWaiters_,
                            &expireInvitations_, &begin_, &commit_, &rollback_})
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

template <typename Work>
void TSqliteWaiterStore::Atomically(Work&& work) {
    begin_->Run();
    try {
        work();
        commit_->Run();
    } catch (...) {
        // A failed COMMIT may already have ended the transaction.
        if (!sqlite3_get_autocommit(db_)) rollback_->Run();
        throw;
    }
}

void TSqliteWaiterStore::Transaction(const std::function<void(TWaiterTransaction&)>& work) {
    std::lock_guard lock(mutex_);
    Atomically([&] { work(*tables_); });
}

bool TSqliteWaiterStore::Refresh(const TWaiter& waiter, std::int64_t currentSinceMs) {
    std::lock_guard lock(mutex_);
    refresh_->Bind(1, waiter.name)
        .Bind(2, std::int64_t{waiter.gameType})
        .Bind(3, std::int64_t{waiter.haveIp ? 1 : 0})
        .Bind(4, waiter.address)
        .Bind(5, waiter.addresses)
        .Bind(6, std::int64_t{waiter.port})
        .Bind(7, waiter.lastSeenMs)
        .Bind(8, currentSinceMs)
        .Run();
    return sqlite3_changes(db_) > 0;
}

std::vector<TWaiter> TSqliteWaiterStore::List(std::int64_t seenSinceMs, const std::string& exceptName,
                                              std::size_t limit) {
    std::lock_guard lock(mutex_);
    TSqliteStatement::TResetOnExit reset(*list_);
    list_->Bind(1, seenSinceMs).Bind(2, exceptName).Bind(3, static_cast<std::int64_t>(limit));
    std::vector<TWaiter> waiters;
    while (list_->Step()) waiters.push_back(TSqliteWaiterTransaction::ReadWaiter(*list_));
    return waiters;
}

std::optional<TStoredInvitation> TSqliteWaiterStore::TakeInvitation(const std::string& invitee,
                                                                    std::int64_t createdSinceMs) {
    std::lock_guard lock(mutex_);
    std::optional<TStoredInvitation> taken;
    Atomically([&] {
        std::int64_t id = 0;
        {
            TSqliteStatement::TResetOnExit reset(*oldestInvitation_);
            oldestInvitation_->Bind(1, invitee).Bind(2, createdSinceMs);
            if (!oldestInvitation_->Step()) return;
            id = oldestInvitation_->Int(0);
            taken =
                TStoredInvitation{oldestInvitation_->Text(1), oldestInvitation_->Text(2), oldestInvitation_->Text(3),
                                  static_cast<int>(oldestInvitation_->Int(4)), oldestInvitation_->Int(5)};
        }
        removeInvitation_->Bind(1, id).Run();
    });
    return taken;
}

void TSqliteWaiterStore::Expire(std::int64_t waitersBeforeMs, std::int64_t invitationsBeforeMs) {
    std::lock_guard lock(mutex_);
    Atomically([&] {
        expireWaiters_->Bind(1, waitersBeforeMs).Run();
        expireInvitations_->Bind(1, invitationsBeforeMs).Run();
    });
}

}  // namespace karvel
