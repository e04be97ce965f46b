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
    for (const std::string& name : tricky) EXPECT_EQ(store.Claim(Waiter(name, seen++), 0), TNameClaim::ncDone);
    std::vector<TWaiter> listed = store.List(0, "Ann", 10);
    ASSERT_EQ(listed.size(), 3u);
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].name, tricky[i]);
    EXPECT_EQ(store.Remove("%_*", "127.0.0.1", 0), TNameClaim::ncDone);
    EXPECT_EQ(store.Remove("%", "127.0.0.1", 0), TNameClaim::ncDone);
    EXPECT_EQ(store.WaiterCount(), 3u);
}

TEST(SqliteWaiterStore, ExpiresByTimeAndListsWithinItsLimit) {
    TSqliteWaiterStore store(":memory:");
    for (int i = 0; i < 5; ++i) store.Claim(Waiter(std::string(1, 'w') + std::to_string(i), 1000 * i), 0);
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

// Decided inside the store, so that servers sharing one database cannot both grant a name.
TEST(SqliteWaiterStore, AWaitingNameBelongsToItsAddressUntilItExpires) {
    TSqliteWaiterStore store(":memory:");
    ASSERT_EQ(store.Claim(Waiter("Ann", 1000), 0), TNameClaim::ncDone);
    store.AddInvitation({"Ann", "Bob", "10.0.0.2", 0, 1000});
    TWaiter other = Waiter("Ann", 2000);
    other.address = "127.0.0.2";
    EXPECT_EQ(store.Claim(other, 1000), TNameClaim::ncHeldElsewhere);
    EXPECT_EQ(store.Remove("Ann", "127.0.0.2", 1000), TNameClaim::ncHeldElsewhere);
    ASSERT_TRUE(store.Find("Ann"));
    EXPECT_EQ(store.Find("Ann")->address, "127.0.0.1");
    EXPECT_EQ(store.InvitationCount(), 1u);

    // Her own refresh keeps her place; once she has expired the name is free, without her invitations.
    ASSERT_EQ(store.Claim(Waiter("Ann", 3000), 1000), TNameClaim::ncDone);
    EXPECT_EQ(store.Find("Ann")->firstSeenMs, 1000);
    other.lastSeenMs = other.firstSeenMs = 9000;
    EXPECT_EQ(store.Claim(other, 3001), TNameClaim::ncDone);
    EXPECT_EQ(store.Find("Ann")->address, "127.0.0.2");
    EXPECT_EQ(store.Find("Ann")->firstSeenMs, 9000);
    EXPECT_EQ(store.InvitationCount(), 0u);
    EXPECT_EQ(store.Remove("Ann", "127.0.0.2", 9000), TNameClaim::ncDone);
    EXPECT_FALSE(store.Find("Ann"));
}

TEST(SqliteWaiterStore, ListsOnlyWaitersWithAnIpv4Address) {
    TSqliteWaiterStore store(":memory:");
    TWaiter six = Waiter("Six", 1000);
    six.address = "::1";
    store.Claim(six, 0);
    store.Claim(Waiter("Ann", 1001), 0);
    std::vector<TWaiter> listed = store.List(0, "", 10);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Ann");
    EXPECT_TRUE(store.Find("Six"));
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
