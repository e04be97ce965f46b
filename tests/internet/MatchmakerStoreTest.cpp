// The waiter store's behaviour, run against both stores (SQLite and PostgreSQL), and with several
// stores on one database where servers would share it.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "MatchmakerService.h"
#include "MatchmakerTestServer.h"
#include "SqliteWaiterStore.h"
#include "StoreError.h"
#include "WaiterStoreTestBase.h"

namespace karvel {
namespace {

using test::TStoreKind;
// Named for the store each runs against: Stores/WaiterStore.Name/Postgresql.
using WaiterStore = test::TWaiterStoreTest;

// Built by appending: GCC 12 warns falsely (-Wrestrict) about "w" + std::to_string(...).
std::string Numbered(const char* prefix, int number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

TWaiter Waiter(const std::string& name, std::int64_t seen) {
    TWaiter waiter;
    waiter.name = name;
    waiter.address = "127.0.0.1";
    waiter.addresses = "10.0.0.1";
    waiter.firstSeenMs = seen;
    waiter.lastSeenMs = seen;
    return waiter;
}

// Runs body on threads at once and waits for them all.
template <typename Body>
void OnThreads(int count, Body body) {
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) threads.emplace_back([&body, i] { body(i); });
    for (std::thread& thread : threads) thread.join();
}

TEST_P(WaiterStore, KeepsNamesAsTheBytesTheyAre) {
    std::unique_ptr<TWaiterStore> store = OpenStore();
    // SQL look-alikes, LIKE patterns, and names typed in a Windows code page (not UTF-8).
    const std::string tricky[] = {"x'); DROP TABLE waiters;--", "\" OR 1=1 --", "%_*",
                                  "\xC0\xEB\xB8\xF8\xE0",       "\xFF\xFE",     "Ann"};
    std::int64_t seen = 1000;
    for (const std::string& name : tricky) store->Claim(Waiter(name, seen++), 0);
    std::vector<TWaiter> listed = store->List(0, "Ann", 10);
    ASSERT_EQ(listed.size(), 5u);
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].name, tricky[i]);
    ASSERT_TRUE(store->Find("\xFF\xFE"));
    EXPECT_EQ(store->Find("\xFF\xFE")->address, "127.0.0.1");
    EXPECT_EQ(store->Remove("%_*", "127.0.0.1", 0), TNameClaim::ncDone);
    EXPECT_EQ(store->Remove("%", "127.0.0.1", 0), TNameClaim::ncDone);
    EXPECT_EQ(store->WaiterCount(), 5u);

    store->AddInvitation({"\xFF\xFE", "\xC0\xEB", "10.1.2.3", 1, 2000});
    std::optional<TStoredInvitation> taken = store->TakeInvitation("\xFF\xFE", 0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->inviterName, "\xC0\xEB");
    EXPECT_EQ(taken->inviterAddress, "10.1.2.3");
}

TEST_P(WaiterStore, ExpiresByTimeAndListsWithinItsLimit) {
    std::unique_ptr<TWaiterStore> store = OpenStore();
    for (int i = 0; i < 5; ++i) store->Claim(Waiter(Numbered("w", i), 1000 * i), 0);
    EXPECT_EQ(store->List(2000, "", 10).size(), 3u);
    EXPECT_EQ(store->List(0, "", 2).size(), 2u);
    store->AddInvitation({"w4", "a", "1.2.3.4", 0, 100});
    store->AddInvitation({"w4", "b", "1.2.3.4", 1, 5000});
    store->Expire(2000, 1000);
    EXPECT_EQ(store->WaiterCount(), 3u);
    EXPECT_EQ(store->InvitationCount(), 1u);
    std::optional<TStoredInvitation> taken = store->TakeInvitation("w4", 0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->inviterName, "b");
    EXPECT_EQ(taken->gameType, 1);
    EXPECT_FALSE(store->TakeInvitation("w4", 0));
}

TEST_P(WaiterStore, HandsOutInvitationsOldestFirstAndAReplacedOneAsNew) {
    std::unique_ptr<TWaiterStore> store = OpenStore();
    store->Claim(Waiter("Ann", 0), 0);
    store->AddInvitation({"Ann", "Bob", "10.0.0.2", 0, 100});
    store->AddInvitation({"Ann", "Cid", "10.0.0.3", 0, 100});
    store->AddInvitation({"Ann", "Bob", "10.0.0.4", 1, 100});  // Bob's again, at the same time
    EXPECT_EQ(store->InvitationCountFor("Ann"), 2u);
    EXPECT_FALSE(store->TakeInvitation("Ann", 101));
    std::optional<TStoredInvitation> first = store->TakeInvitation("Ann", 0);
    std::optional<TStoredInvitation> second = store->TakeInvitation("Ann", 0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->inviterName, "Cid");
    EXPECT_EQ(second->inviterAddress, "10.0.0.4");
    EXPECT_EQ(second->gameType, 1);
}

TEST_P(WaiterStore, AFailedTransactionLeavesNothingBehind) {
    std::unique_ptr<TWaiterStore> store = OpenStore();
    store->Claim(Waiter("Ann", 0), 0);
    EXPECT_THROW(store->Transaction([](TWaiterTransaction& tables) {
        tables.Insert(Waiter("Bob", 0));
        tables.AddInvitation({"Ann", "Bob", "10.0.0.2", 0, 0});
        ASSERT_TRUE(tables.Remove("Ann"));
        throw std::runtime_error("the request went wrong half way");
    }),
                 std::runtime_error);
    EXPECT_TRUE(store->Find("Ann"));
    EXPECT_FALSE(store->Find("Bob"));
    EXPECT_EQ(store->WaiterCount(), 1u);
    EXPECT_EQ(store->InvitationCount(), 0u);
    // And the store goes on working.
    store->Claim(Waiter("Bob", 0), 0);
    EXPECT_EQ(store->WaiterCount(), 2u);
}

// The counts the bounds are checked against stay true however rows go: removal with invitations,
// takes, expiry, and (PostgreSQL) rows an operator deletes by hand.
TEST_P(WaiterStore, KeepsItsCountsTrueHoweverRowsGo) {
    std::unique_ptr<TWaiterStore> store = OpenStore();
    for (const char* name : {"Ann", "Bob", "Cid", "Dan"}) store->Claim(Waiter(name, 5000), 0);
    store->Claim(Waiter("Old", 0), 0);
    for (const char* inviter : {"x", "y", "z"}) store->AddInvitation({"Ann", inviter, "10.0.0.9", 0, 5000});
    store->AddInvitation({"Bob", "x", "10.0.0.9", 0, 5000});
    store->AddInvitation({"Cid", "x", "10.0.0.9", 0, 0});
    EXPECT_EQ(store->WaiterCount(), 5u);
    EXPECT_EQ(store->InvitationCount(), 5u);
    EXPECT_EQ(store->Remove("Ann", "127.0.0.1", 0), TNameClaim::ncDone);
    EXPECT_EQ(store->InvitationCount(), 2u);
    EXPECT_TRUE(store->TakeInvitation("Bob", 0));
    EXPECT_FALSE(store->TakeInvitation("Bob", 0));
    store->Expire(1000, 1000);
    EXPECT_EQ(store->WaiterCount(), 3u);
    EXPECT_EQ(store->InvitationCount(), 0u);
    if (Postgres()) {
        postgres_->Execute("DELETE FROM waiters WHERE name = 'Dan'::bytea");
        EXPECT_EQ(store->WaiterCount(), 2u);
        postgres_->Execute("TRUNCATE waiters");
        EXPECT_EQ(store->WaiterCount(), 0u);
    }
}

// Servers polling for one waiter at once: each invitation reaches exactly one of them.
TEST_P(WaiterStore, HandsOutEachInvitationOnceToStoresTakingAtOnce) {
    std::unique_ptr<TWaiterStore> first = OpenStore(), second = OpenStore();
    constexpr int kInvitations = 300;
    first->Claim(Waiter("Ann", 0), 0);
    for (int i = 0; i < kInvitations; ++i) first->AddInvitation({"Ann", Numbered("i", i), "10.0.0.9", 0, i});
    std::mutex mutex;
    std::multiset<std::string> taken;
    OnThreads(8, [&](int thread) {
        TWaiterStore& store = thread % 2 ? *first : *second;
        while (std::optional<TStoredInvitation> invitation = store.TakeInvitation("Ann", 0)) {
            std::lock_guard lock(mutex);
            taken.insert(invitation->inviterName);
        }
    });
    EXPECT_EQ(taken.size(), std::size_t{kInvitations});
    EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()).size(), std::size_t{kInvitations});
    EXPECT_EQ(second->InvitationCount(), 0u);
}

// Decided inside the store, so that servers sharing one database cannot both grant a name.
TEST_P(WaiterStore, AWaitingNameBelongsToItsAddressUntilItExpires) {
    std::unique_ptr<TWaiterStore> store = OpenStore();
    ASSERT_EQ(store->Claim(Waiter("Ann", 1000), 0), TNameClaim::ncDone);
    store->AddInvitation({"Ann", "Bob", "10.0.0.2", 0, 1000});
    TWaiter other = Waiter("Ann", 2000);
    other.address = "127.0.0.2";
    EXPECT_EQ(store->Claim(other, 1000), TNameClaim::ncHeldElsewhere);
    EXPECT_EQ(store->Remove("Ann", "127.0.0.2", 1000), TNameClaim::ncHeldElsewhere);
    ASSERT_TRUE(store->Find("Ann"));
    EXPECT_EQ(store->Find("Ann")->address, "127.0.0.1");
    EXPECT_EQ(store->InvitationCount(), 1u);

    // Her own refresh keeps her place; once she has expired the name is free, without her invitations.
    ASSERT_EQ(store->Claim(Waiter("Ann", 3000), 1000), TNameClaim::ncDone);
    EXPECT_EQ(store->Find("Ann")->firstSeenMs, 1000);
    other.lastSeenMs = other.firstSeenMs = 9000;
    EXPECT_EQ(store->Claim(other, 3001), TNameClaim::ncDone);
    EXPECT_EQ(store->Find("Ann")->address, "127.0.0.2");
    EXPECT_EQ(store->Find("Ann")->firstSeenMs, 9000);
    EXPECT_EQ(store->InvitationCount(), 0u);
    EXPECT_EQ(store->WaiterCount(), 1u);
    EXPECT_EQ(store->Remove("Ann", "127.0.0.2", 9000), TNameClaim::ncDone);
    EXPECT_FALSE(store->Find("Ann"));
}

TEST_P(WaiterStore, ListsOnlyWaitersWithAnIpv4Address) {
    std::unique_ptr<TWaiterStore> store = OpenStore();
    TWaiter six = Waiter("Six", 1000);
    six.address = "::1";
    store->Claim(six, 0);
    store->Claim(Waiter("Ann", 1001), 0);
    std::vector<TWaiter> listed = store->List(0, "", 10);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Ann");
    EXPECT_TRUE(store->Find("Six"));
}

// Two players claim one free name through two servers at the same moment: the first to land holds
// it, and every request of the other is refused, on either server.
TEST_P(WaiterStore, OneAddressWinsANameClaimedThroughTwoStoresAtOnce) {
    std::unique_ptr<TWaiterStore> first = OpenStore(8), second = OpenStore(8);
    for (int round = 0; round < 10; ++round) {
        const std::string name = Numbered("Ann", round);
        std::atomic<int> done[2] = {0, 0}, refused[2] = {0, 0};
        OnThreads(16, [&](int thread) {
            TWaiter waiter = Waiter(name, round);
            waiter.address = thread % 2 ? "127.0.0.1" : "127.0.0.2";
            TNameClaim claim = (thread % 4 < 2 ? *first : *second).Claim(waiter, 0);
            if (claim == TNameClaim::ncDone) ++done[thread % 2];
            else ++refused[thread % 2];
        });
        std::optional<TWaiter> holder = first->Find(name);
        ASSERT_TRUE(holder);
        int winner = holder->address == "127.0.0.1" ? 1 : 0;
        EXPECT_EQ(done[winner], 8) << name;
        EXPECT_EQ(refused[1 - winner], 8) << name;
    }
}

// Two servers announce the same new player at the same moment: one waiter, no error.
TEST_P(WaiterStore, StoresOneWaiterForANameTwoStoresAddAtOnce) {
    std::unique_ptr<TWaiterStore> first = OpenStore(8), second = OpenStore(8);
    for (int round = 0; round < 20; ++round) {
        const std::string name = Numbered("Ann", round);
        OnThreads(16, [&](int thread) {
            EXPECT_EQ((thread % 2 ? *first : *second).Claim(Waiter(name, round), 0), TNameClaim::ncDone);
        });
    }
    EXPECT_EQ(first->WaiterCount(), 20u);
}

// The bounds hold for two servers filling one database at once: never a waiter or an invitation
// past them, and every request refused only for want of room.
TEST_P(WaiterStore, TwoServersKeepTheTableBoundsTogether) {
    std::unique_ptr<TWaiterStore> firstStore = OpenStore(8), secondStore = OpenStore(8);
    test::TManualMatchClock clock;
    TMatchmakerLimits limits;
    limits.requestsPerSecond = 1e9;
    limits.requestBurst = 1e9;
    limits.maxWaiters = 25;
    limits.maxInvitations = 40;
    limits.maxInvitationsPerWaiter = 5;
    TMatchmakerService first(*firstStore, clock, limits), second(*secondStore, clock, limits);
    std::atomic<int> stored = 0, full = 0, other = 0;
    auto count = [&](int status) {
        if (status == 200) ++stored;
        else if (status == 503) ++full;
        else ++other;
    };
    OnThreads(16, [&](int thread) {
        TMatchmakerService& service = thread % 2 ? first : second;
        for (int i = 0; i < 10; ++i)
            count(
                service
                    .Handle("127.0.0.1", "POST", "/shared/netgame.php", test::WaitBody(Numbered("w", thread * 10 + i)))
                    .status);
    });
    EXPECT_EQ(stored, 25);
    EXPECT_EQ(full, 135);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(firstStore->WaiterCount(), 25u);

    std::vector<TWaiter> waiters = firstStore->List(0, "", 100);
    ASSERT_EQ(waiters.size(), 25u);
    stored = full = other = 0;
    // 16 inviters each invite 8 waiters: 128 asked, at most 5 per waiter and 40 in all.
    OnThreads(16, [&](int thread) {
        TMatchmakerService& service = thread % 2 ? first : second;
        for (int i = 0; i < 8; ++i) {
            const std::string& invitee = waiters[static_cast<std::size_t>(thread + i) % waiters.size()].name;
            count(service
                      .Handle("127.0.0.1", "POST", "/shared/netgame.php",
                              test::InviteBody(Numbered("s", thread), invitee))
                      .status);
        }
    });
    EXPECT_EQ(stored, 40);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(secondStore->InvitationCount(), 40u);
    for (const TWaiter& waiter : waiters) EXPECT_LE(secondStore->InvitationCountFor(waiter.name), 5u);
}

INSTANTIATE_TEST_SUITE_P(Stores, WaiterStore, testing::Values(TStoreKind::sqlite, TStoreKind::postgresql),
                         test::StoreKindName);

TEST(SqliteWaiterStore, RefusesAFileThatIsNoDatabaseAndAFolderThatIsNotThere) {
    std::string path = testing::TempDir() + "matchmaker-not-a-database.sqlite";
    std::ofstream(path) << "this is a text file, long enough to be read as a database header and fail\n";
    EXPECT_THROW(TSqliteWaiterStore store(path), EStoreError);
    std::remove(path.c_str());
    EXPECT_THROW(TSqliteWaiterStore store("/nonexistent-folder/for/matchmaker.sqlite"), EStoreError);
}

}  // namespace
}  // namespace karvel
