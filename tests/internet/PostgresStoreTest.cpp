// What only the PostgreSQL store has: its own schema upgrades, servers that start at once, a
// database that goes away and comes back, and expiry shared between servers.
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "MatchmakerService.h"
#include "MatchmakerTestServer.h"
#include "PgConnection.h"
#include "PgSchema.h"
#include "PostgresTestDatabase.h"
#include "PostgresWaiterStore.h"
#include "StoreError.h"

namespace karvel {
namespace {

using test::TPostgresTestDatabase;

class PostgresStore : public testing::Test {
protected:
    void SetUp() override {
        if (!TPostgresTestDatabase::Unavailable().empty())
            GTEST_SKIP() << "PostgreSQL is not there: " << TPostgresTestDatabase::Unavailable();
        database_ = std::make_unique<TPostgresTestDatabase>();
    }
    int Version() {
        TPgConnection connection(database_->Uri());
        static const TPgStatement kVersion = {"version", "SELECT version FROM schema_version", {}};
        return static_cast<int>(connection.Run(kVersion).Int(0, 0));
    }

    std::unique_ptr<TPostgresTestDatabase> database_;
};

TEST_F(PostgresStore, AppliesEachMigrationOnceAndInOrder) {
    const std::vector<std::string> first = {"CREATE TABLE a (n integer); INSERT INTO a VALUES (1)"};
    std::vector<std::string> both = first;
    both.push_back("INSERT INTO a SELECT max(n) + 1 FROM a; CREATE TABLE b (n integer)");
    {
        TPgConnection connection(database_->Uri());
        EXPECT_EQ(TPgSchema::Upgrade(connection, first), 1);
        EXPECT_EQ(TPgSchema::Upgrade(connection, first), 1);
        EXPECT_EQ(TPgSchema::Upgrade(connection, both), 2);
        EXPECT_EQ(TPgSchema::Upgrade(connection, both), 2);
        // An older server does not touch what a newer one made.
        EXPECT_THROW(TPgSchema::Upgrade(connection, first), EStoreError);
    }
    // The second ran after the first, each once: a holds 1 and 2.
    database_->Execute(
        "DO $$ BEGIN IF (SELECT string_agg(n::text, ',' ORDER BY n) FROM a) <> '1,2' "
        "THEN RAISE EXCEPTION 'wrong'; END IF; END $$");
    EXPECT_EQ(Version(), 2);
}

TEST_F(PostgresStore, ServersStartingAtOnceOnAnEmptyDatabaseAllComeUp) {
    std::atomic<int> up = 0;
    std::vector<std::thread> servers;
    for (int i = 0; i < 8; ++i) {
        servers.emplace_back([&] {
            try {
                TPostgresWaiterStore store(database_->Uri(), 1);
                ++up;
            } catch (const EStoreError& error) {
                ADD_FAILURE() << error.what();
            }
        });
    }
    for (std::thread& server : servers) server.join();
    EXPECT_EQ(up, 8);
    EXPECT_EQ(Version(), static_cast<int>(TPgSchema::Migrations().size()));
}

TEST_F(PostgresStore, RefusesToStartOnTablesOfANewerServerAndSaysWhereItCannotConnect) {
    { TPostgresWaiterStore store(database_->Uri(), 1); }
    database_->Execute("UPDATE schema_version SET version = 99");
    try {
        TPostgresWaiterStore store(database_->Uri(), 1);
        ADD_FAILURE() << "opened tables of schema version 99";
    } catch (const EStoreError& error) {
        EXPECT_NE(std::string(error.what()).find("newer karvel-matchmaker (schema version 99"), std::string::npos)
            << error.what();
    }
    // Nobody listens on port 1: refused at once, and the message keeps the password to itself.
    try {
        TPostgresWaiterStore store("postgresql://karvel:s3cret@127.0.0.1:1/karvel", 1);
        ADD_FAILURE() << "connected to a closed port";
    } catch (const EStoreUnavailable& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("cannot open the database postgresql://karvel:***@127.0.0.1:1/karvel"),
                  std::string::npos)
            << message;
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
    }
}

TEST_F(PostgresStore, LeavesPasswordsOutOfWhatItShows) {
    const std::pair<std::string, std::string> cases[] = {
        {"postgresql://u:pw@h:5432/db", "postgresql://u:***@h:5432/db"},
        {"postgresql://u@h/db?password=pw&sslmode=require", "postgresql://u@h/db?password=***&sslmode=require"},
        {"postgres://h/db", "postgres://h/db"},
        {"postgresql://u:p@ss@h/db", "postgresql://u:***@h/db"},
    };
    for (const auto& [uri, shown] : cases) EXPECT_EQ(TPgConnection::Redacted(uri), shown);
}

// A request while the database is gone is answered 503 at once, and the server serves again as soon
// as it is back; a connection the database dropped is made anew without the client noticing.
TEST_F(PostgresStore, AnswersUnavailableWhileTheDatabaseIsGoneAndRecovers) {
    TPostgresWaiterStore store(database_->Uri(), 4);
    test::TManualMatchClock clock;
    TMatchmakerLimits limits;
    limits.requestBurst = 1000;
    TMatchmakerService service(store, clock, limits);
    auto handle = [&](const std::string& body) {
        return service.Handle("127.0.0.1", "POST", "/shared/netgame.php", body);
    };
    ASSERT_EQ(handle(test::WaitBody("Ann")).status, 200);

    database_->DropConnections();
    EXPECT_EQ(handle(test::ListBody("Bob")).body, "Ann|0|0|127.0.0.1|\r\n");

    database_->AllowConnections(false);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        TMatchAnswer answer = handle(i % 2 ? test::WaitBody("Ann") : test::ListBody("Bob"));
        EXPECT_EQ(answer.status, 503) << answer.body;
        EXPECT_EQ(answer.body, "database unavailable\n");
    }
    // One attempt to connect a second, not one per request.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    database_->AllowConnections(true);
    // The next attempt is due within a second.
    int status = 0;
    for (int i = 0; i < 100 && status != 200; ++i) {
        status = handle(test::ListBody("Bob")).status;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(handle(test::ListBody("Bob")).body, "Ann|0|0|127.0.0.1|\r\n");
}

// Expiry runs on one server at a time, and on one server a second, not on every one.
TEST_F(PostgresStore, ExpiresOnOneServerAtATime) {
    TPostgresWaiterStore first(database_->Uri(), 2), second(database_->Uri(), 2);
    TWaiter old;
    old.name = "Old";
    old.address = "127.0.0.1";
    old.lastSeenMs = 1000;
    first.Claim(old, 0);

    // While another server holds the expiry lock, this one does not wait for it: it skips.
    TPgConnection other(database_->Uri());
    other.Execute("BEGIN");
    static const TPgStatement kHold = {
        "hold", "SELECT pg_advisory_xact_lock($1, $2)", {TPgStatement::tInt4, TPgStatement::tInt4}};
    other.Run(kHold, TPgParams().Int4(TPgSchema::kLockClass).Int4(TPgSchema::kExpiryLock));
    first.Expire(10'000, 10'000);
    EXPECT_TRUE(first.Find("Old"));
    other.Execute("COMMIT");

    // Taken in turns: one server expired with a cut-off less than a second before, so the other skips.
    second.Expire(900, 900);
    first.Expire(1'500, 1'500);
    EXPECT_TRUE(second.Find("Old"));
    first.Expire(10'000, 10'000);
    EXPECT_FALSE(second.Find("Old"));
}

}  // namespace
}  // namespace karvel
