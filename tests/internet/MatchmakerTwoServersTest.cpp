// Two karvel-matchmaker processes on one PostgreSQL database, as behind a load balancer: whichever
// of them a request reaches, the players see one list, and every invitation reaches its waiter once.
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

#include "MatchmakerChild.h"
#include "MatchmakerTestServer.h"
#include "PostgresTestDatabase.h"

namespace karvel {
namespace {

using test::InviteBody;
using test::ListBody;
using test::TMatchmakerChild;
using test::TPostgresTestDatabase;
using test::WaitBody;

std::string Numbered(const char* prefix, int number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

class MatchmakerTwoServers : public testing::Test {
protected:
    void SetUp() override {
        if (!TPostgresTestDatabase::Unavailable().empty())
            GTEST_SKIP() << "PostgreSQL is not there: " << TPostgresTestDatabase::Unavailable();
        database_ = std::make_unique<TPostgresTestDatabase>();
        // Every test client is 127.0.0.1, so the per-address rate is lifted.
        const std::vector<std::string> arguments = {"--listen",
                                                    "127.0.0.1:0",
                                                    "--db",
                                                    database_->Uri(),
                                                    "--rate",
                                                    "1000000",
                                                    "--burst",
                                                    "1000000",
                                                    "--max-invitations-per-waiter",
                                                    "100",
                                                    "--threads",
                                                    "8"};
        for (auto& server : servers_) {
            server = std::make_unique<TMatchmakerChild>(arguments);
            ports_.push_back(server->ListeningPort());
            ASSERT_GT(ports_.back(), 0) << server->ReadAll();
        }
    }

    TPlainHttpReply Send(int server, const std::string& body) {
        int port = ports_[static_cast<std::size_t>(server)];
        return TPlainHttpClient::Exchange("127.0.0.1", port, TPlainHttpClient::GameRequest("127.0.0.1", port, body),
                                          10000);
    }

    std::unique_ptr<TPostgresTestDatabase> database_;
    std::unique_ptr<TMatchmakerChild> servers_[2];
    std::vector<int> ports_;
};

TEST_F(MatchmakerTwoServers, AWaiterPollingOneIsListedAndInvitedThroughTheOther) {
    ASSERT_EQ(Send(0, WaitBody("Ann", 1, 0)).status, 200);
    TPlainHttpReply list = Send(1, ListBody("Bob"));
    EXPECT_EQ(list.status, 200);
    EXPECT_EQ(list.body, "Ann|1|0|127.0.0.1|\r\n");
    EXPECT_EQ(Send(1, InviteBody("Bob", "Ann", 1)).status, 200);
    EXPECT_EQ(Send(0, WaitBody("Ann", 1, 0)).body, "nc|127.0.0.1|Bob|1");
    EXPECT_EQ(Send(1, WaitBody("Ann", 1, 0)).body, "");
    // The name is hers on both.
    EXPECT_EQ(Send(1, test::RemoveBody("Ann")).status, 200);
    EXPECT_EQ(Send(0, ListBody("Bob")).body, "");
}

// 1,000 invitations posted through both servers at once, while every waiter is polled through both
// at once: each is handed out exactly once.
TEST_F(MatchmakerTwoServers, ThousandInvitationsPostedThroughBothAreEachCollectedOnce) {
    constexpr int kWaiters = 20, kInviters = 50;  // 1,000 invitations
    for (int w = 0; w < kWaiters; ++w) ASSERT_EQ(Send(w % 2, WaitBody(Numbered("w", w))).status, 200);

    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, int> collected;  // (waiter, inviter) -> times
    std::atomic<int> posted = 0, postFailures = 0, pollFailures = 0, total = 0;
    std::atomic<bool> postingDone = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < kWaiters * kInviters; i += 8) {
                TPlainHttpReply reply =
                    Send(i % 2, InviteBody(Numbered("s", i / kWaiters), Numbered("w", i % kWaiters)));
                (reply.status == 200 ? posted : postFailures)++;
            }
        });
    }
    // Each waiter is polled by two threads at once, one through each server.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            bool quietRound = false;
            while (std::chrono::steady_clock::now() < deadline && !(postingDone && quietRound)) {
                bool postingWasDone = postingDone;
                quietRound = true;
                for (int w = t % 4; w < kWaiters; w += 4) {
                    TPlainHttpReply reply = Send(t / 4, WaitBody(Numbered("w", w)));
                    if (reply.status != 200) {
                        ++pollFailures;
                        continue;
                    }
                    if (reply.body.empty()) continue;
                    quietRound = false;
                    // nc|127.0.0.1|NAME|0
                    std::size_t name = reply.body.find('|', 3) + 1;
                    std::string inviter = reply.body.substr(name, reply.body.find('|', name) - name);
                    std::lock_guard lock(mutex);
                    ++collected[{Numbered("w", w), inviter}];
                    ++total;
                }
                // A round with nothing that began after the last post was sent ends the polling.
                quietRound = quietRound && postingWasDone;
            }
        });
    }
    for (int t = 0; t < 8; ++t) threads[static_cast<std::size_t>(t)].join();
    postingDone = true;
    for (std::size_t t = 8; t < threads.size(); ++t) threads[t].join();

    EXPECT_EQ(posted, kWaiters * kInviters);
    EXPECT_EQ(postFailures, 0);
    EXPECT_EQ(pollFailures, 0);
    EXPECT_EQ(total, kWaiters * kInviters);
    EXPECT_EQ(collected.size(), std::size_t{kWaiters * kInviters});
    for (const auto& [pair, times] : collected) EXPECT_EQ(times, 1) << pair.first << " from " << pair.second;
}

}  // namespace
}  // namespace karvel
