#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

#include "SqliteWaiterStore.h"
#include "StoreError.h"

namespace karvel {
namespace {

TWaiter Waiter(const std::string& name, std::int64_t seen) {
    TWaiter waiter;
    waiter.name = name;
    waiter.address = "127.0.0.1";
    waiter.addresses = "10.0.0.1";
    waiter.firstSeenMs = seen;
    waiter.lastSeenMs = seen;
    return waiter;
}

TEST(SqliteWaiterStore, KeepsNamesThatLookLikeSqlAsPlainText) {
    TSqliteWaiterStore store(":memory:");
    const std::string tricky[] = {"x'); DROP TABLE waiters;--", "\" OR 1=1 --", "%_*", "Ann"};
    std::int64_t seen = 1000;
    for (const std::string& name : tricky) store.Upsert(Waiter(name, seen++));
    std::vector<TWaiter> listed = store.List(0, "Ann", 10);
    ASSERT_EQ(listed.size(), 3u);
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].name, tricky[i]);
    EXPECT_TRUE(store.Remove("%_*"));
    EXPECT_FALSE(store.Remove("%"));
    EXPECT_EQ(store.WaiterCount(), 3u);
}

TEST(SqliteWaiterStore, ExpiresByTimeAndListsWithinItsLimit) {
    TSqliteWaiterStore store(":memory:");
    for (int i = 0; i < 5; ++i) store.Upsert(Waiter(std::string(1, 'w') + std::to_string(i), 1000 * i));
    EXPECT_EQ(store.List(2000, "", 10).size(), 3u);
    EXPECT_EQ(store.List(0, "", 2).size(), 2u);
    TStoredInvitation old{"w4", "a", "1.2.3.4", 0, 100};
    TStoredInvitation fresh{"w4", "b", "1.2.3.4", 1, 5000};
    store.AddInvitation(old);
    store.AddInvitation(fresh);
    store.Expire(2000, 1000);
    EXPECT_EQ(store.WaiterCount(), 3u);
    EXPECT_EQ(store.InvitationCount(), 1u);
    std::optional<TStoredInvitation> taken = store.TakeInvitation("w4", 0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->inviterName, "b");
    EXPECT_EQ(taken->gameType, 1);
    EXPECT_FALSE(store.TakeInvitation("w4", 0));
}

TEST(SqliteWaiterStore, RefusesAFileThatIsNoDatabaseAndAFolderThatIsNotThere) {
    std::string path = testing::TempDir() + "matchmaker-not-a-database.sqlite";
    std::ofstream(path) << "this is a text file, long enough to be read as a database header and fail\n";
    EXPECT_THROW(TSqliteWaiterStore store(path), EStoreError);
    std::remove(path.c_str());
    EXPECT_THROW(TSqliteWaiterStore store("/nonexistent-folder/for/matchmaker.sqlite"), EStoreError);
}

}  // namespace
}  // namespace karvel
