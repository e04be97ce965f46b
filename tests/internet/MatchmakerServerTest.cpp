#include <gtest/gtest.h>

#include "MatchmakerTestServer.h"
#include "RawHttpConnection.h"
#include "SqliteWaiterStore.h"

namespace karvel {
namespace {

using test::InviteBody;
using test::ListBody;
using test::RemoveBody;
using test::TMatchmakerTestServer;
using test::WaitBody;

// Every answer is compared byte for byte: the game splits them on "|" and CR LF itself.
void ExpectAnswer(const TPlainHttpReply& reply, int status, const std::string& body) {
    EXPECT_EQ(reply.status, status) << reply.error << " " << reply.body;
    if (status == 200) {
        EXPECT_EQ(reply.body, body);
    }
}

TEST(MatchmakerServer, WaitListInviteAndRemoveAnswerAsTheGameReadsThem) {
    TMatchmakerTestServer server;
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "Ann|0|0|127.0.0.1|\r\n");
    // The asker is left out of its own list.
    ExpectAnswer(server.Send(ListBody("Ann")), 200, "");

    ExpectAnswer(server.Send(InviteBody("Bob", "Ann")), 200, "");
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "nc|127.0.0.1|Bob|0");
    // Taken once: the next poll has nothing.
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");

    ExpectAnswer(server.Send(RemoveBody("Ann")), 200, "");
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "");
}

TEST(MatchmakerServer, ListsWaitersInTheOrderTheyCameWithTheirOwnFlags) {
    TMatchmakerTestServer server;
    ExpectAnswer(server.Send(WaitBody("Ann", 0, 1)), 200, "");
    server.Clock().Advance(1000);
    ExpectAnswer(server.Send(WaitBody("Cid", 1, 0)), 200, "");
    server.Clock().Advance(1000);
    // A refresh keeps Ann's place and takes her new settings.
    ExpectAnswer(server.Send(WaitBody("Ann", 1, 0)), 200, "");
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "Ann|1|0|127.0.0.1|\r\nCid|1|0|127.0.0.1|\r\n");
}

TEST(MatchmakerServer, InvitationsComeOldestFirstAndOneInviterHasOne) {
    TMatchmakerTestServer server;
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");
    ExpectAnswer(server.Send(InviteBody("Bob", "Ann", 1)), 200, "");
    server.Clock().Advance(10);
    ExpectAnswer(server.Send(InviteBody("Cid", "Ann")), 200, "");
    server.Clock().Advance(10);
    ExpectAnswer(server.Send(InviteBody("Bob", "Ann", 0)), 200, "");  // replaces Bob's first
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "nc|127.0.0.1|Cid|0");
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "nc|127.0.0.1|Bob|0");
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");
    // Nobody of that name waits: the inviter is told.
    ExpectAnswer(server.Send(InviteBody("Bob", "Zed")), 404, "");
}

TEST(MatchmakerServer, ForgetsWaitersAfterNinetySecondsAndInvitationsAfterTheirLifetime) {
    TMatchmakerTestServer server;
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");
    server.Clock().Advance(90'000);
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "Ann|0|0|127.0.0.1|\r\n");
    server.Clock().Advance(1);
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "");
    ExpectAnswer(server.Send(InviteBody("Bob", "Ann")), 404, "");

    // A waiter who drops out for a while still finds an invitation younger than five minutes.
    for (std::int64_t age : {299'999, 300'001}) {
        ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");
        ExpectAnswer(server.Send(InviteBody("Bob", "Ann")), 200, "");
        server.Clock().Advance(age);
        ExpectAnswer(server.Send(WaitBody("Ann")), 200, age < 300'000 ? "nc|127.0.0.1|Bob|0" : "");
    }
}

TEST(MatchmakerServer, RefusesWhatIsNotAGameRequest) {
    TMatchmakerTestServer server;
    const std::string good = WaitBody("Ann");
    auto withLine = [&](const std::string& requestLine, const std::string& body) {
        return requestLine + "\r\nContent-type: application/x-www-form-urlencoded\r\nReferer: NPX\r\n" +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    struct TCase {
        std::string request;
        int status;
    };
    const TCase cases[] = {
        {withLine("GET /shared/netgame.php HTTP/1.0", ""), 400},
        {withLine("PUT /shared/netgame.php HTTP/1.0", good), 400},
        {withLine("POST /shared/other.php HTTP/1.0", good), 400},
        {withLine("POST /shared/netgame.php?t=wait HTTP/1.0", good), 400},
        {withLine("POST / HTTP/1.0", good), 400},
        {withLine("POST /shared/netgame.php HTTP/1.0", "g=Karvel&t=wait"), 400},
        {withLine("POST /shared/netgame.php HTTP/1.0", "\x01\x02garbage\xff"), 400},
        {withLine("POST /shared/netgame.php HTTP/1.0", WaitBody("A|B")), 400},
        {withLine("POST /shared/netgame.php HTTP/1.0", WaitBody("Ann%0D%0Ax|0|0|6.6.6.6|")), 400},
        {withLine("POST /shared/netgame.php HTTP/1.0", WaitBody(std::string(65, 'n'))), 400},
        {withLine("POST /shared/netgame.php HTTP/1.0", std::string(5000, 'a')), 413},
        {"GET / HTTP/1.0\r\n\r\n", 400},
        {"NONSENSE / HTTP/1.0\r\n\r\n", 400},
        // Not even a request line: closed unanswered.
        {"NONSENSE\r\n\r\n", 0},
    };
    for (const TCase& c : cases) {
        TPlainHttpReply reply = server.SendRaw(c.request);
        EXPECT_EQ(reply.status, c.status) << c.request.substr(0, 80) << " / " << reply.error;
    }
    // None of it left a waiter behind.
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "");
}

// Ann waits from 127.0.0.1; whoever else sends her name is refused and changes nothing.
TEST(MatchmakerServer, AWaitingNameBelongsToTheAddressThatRegisteredIt) {
    TMatchmakerTestServer server;
    ExpectAnswer(server.Send(WaitBody("Ann", 1, 1)), 200, "");
    ExpectAnswer(server.Send(InviteBody("Bob", "Ann")), 200, "");
    const std::string refused[] = {WaitBody("Ann", 0, 0), RemoveBody("Ann", "d"), RemoveBody("Ann", "1")};
    for (const std::string& body : refused) {
        TPlainHttpReply reply = server.SendFrom("127.0.0.2", body);
        EXPECT_EQ(reply.status, 409) << body << reply.error;
        EXPECT_EQ(reply.body, "this name is waiting from another address\n");
    }
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "Ann|1|1|127.0.0.1|\r\n");
    // Her invitation is still hers, and her own address keeps working.
    ExpectAnswer(server.Send(WaitBody("Ann", 1, 1)), 200, "nc|127.0.0.1|Bob|0");
    ExpectAnswer(server.Send(RemoveBody("Ann")), 200, "");
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "");

    // Once she has expired the name is free for anyone.
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");
    server.Clock().Advance(90'001);
    ExpectAnswer(server.SendFrom("127.0.0.2", WaitBody("Ann")), 200, "");
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "Ann|0|0|127.0.0.2|\r\n");
    EXPECT_EQ(server.Send(WaitBody("Ann")).status, 409);
}

TEST(MatchmakerServer, KeepsEveryTableWithinItsBound) {
    TMatchmakerLimits limits;
    limits.maxWaiters = 2;
    limits.maxInvitationsPerWaiter = 2;
    limits.maxInvitations = 3;
    TMatchmakerTestServer server(limits);
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");
    ExpectAnswer(server.Send(WaitBody("Cid")), 200, "");
    EXPECT_EQ(server.Send(WaitBody("Dan")).status, 503);
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "");  // a known waiter still refreshes

    ExpectAnswer(server.Send(InviteBody("Bob", "Ann")), 200, "");
    ExpectAnswer(server.Send(InviteBody("Eve", "Ann")), 200, "");
    EXPECT_EQ(server.Send(InviteBody("Fay", "Ann")).status, 503);  // Ann has two waiting
    ExpectAnswer(server.Send(InviteBody("Bob", "Ann")), 200, "");  // a repeat takes no more room
    ExpectAnswer(server.Send(InviteBody("Bob", "Cid")), 200, "");
    EXPECT_EQ(server.Send(InviteBody("Eve", "Cid")).status, 503);  // three in all

    // Room comes back as the tables empty: nothing accepted was dropped to make it.
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "nc|127.0.0.1|Eve|0");
    ExpectAnswer(server.Send(InviteBody("Eve", "Cid")), 200, "");
    ExpectAnswer(server.Send(RemoveBody("Cid", "1")), 200, "");
    ExpectAnswer(server.Send(WaitBody("Dan")), 200, "");
    ExpectAnswer(server.Send(WaitBody("Ann")), 200, "nc|127.0.0.1|Bob|0");
}

TEST(MatchmakerServer, LimitsTheRequestRateOfAnAddress) {
    TMatchmakerLimits limits;
    limits.requestsPerSecond = 1;
    limits.requestBurst = 3;
    TMatchmakerTestServer server(limits);
    for (int i = 0; i < 3; ++i) ExpectAnswer(server.Send(ListBody("Bob")), 200, "");
    EXPECT_EQ(server.Send(ListBody("Bob")).status, 429);
    // Refused garbage costs a token as well.
    server.Clock().Advance(1000);
    EXPECT_EQ(server.SendRaw("GET /shared/netgame.php HTTP/1.0\r\n\r\n").status, 400);
    EXPECT_EQ(server.Send(ListBody("Bob")).status, 429);
    server.Clock().Advance(2000);
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "");
    ExpectAnswer(server.Send(ListBody("Bob")), 200, "");
    EXPECT_EQ(server.Send(ListBody("Bob")).status, 429);
}

TEST(MatchmakerServer, ServesHttpOnePointOneClientsRequestAfterRequestOnOneConnection) {
    TMatchmakerTestServer server;
    TRawHttpConnection connection(server.Port(), TMatchmakerTestServer::kHost);
    for (const std::string& body : {WaitBody("Ann"), ListBody("Bob")}) {
        ASSERT_TRUE(
            connection.Send("POST /shared/netgame.php HTTP/1.1\r\nHost: 127.0.0.1\r\nReferer: NPX\r\n"
                            "Content-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body));
        EXPECT_EQ(connection.ReadAnswer(2000), 200) << connection.LastAnswer();
    }
    EXPECT_TRUE(connection.LastAnswer().ends_with("\r\n\r\nAnn|0|0|127.0.0.1|\r\n")) << connection.LastAnswer();
    EXPECT_FALSE(connection.ClosedWithin(0));
}

TEST(MatchmakerServer, AWaiterOutlivesARestartOfItsDatabaseFile) {
    std::string path = testing::TempDir() + "matchmaker-restart.sqlite";
    std::remove(path.c_str());
    {
        TMatchmakerTestServer server(TMatchmakerLimits(), path);
        ExpectAnswer(server.Send(WaitBody("Ann", 1, 1)), 200, "");
        ExpectAnswer(server.Send(InviteBody("Bob", "Ann")), 200, "");
    }
    {
        TMatchmakerTestServer server(TMatchmakerLimits(), path);
        ExpectAnswer(server.Send(ListBody("Bob")), 200, "Ann|1|1|127.0.0.1|\r\n");
        ExpectAnswer(server.Send(WaitBody("Ann")), 200, "nc|127.0.0.1|Bob|0");
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// The rate limit's table of addresses is bounded too; a flood from many addresses cannot grow it.
TEST(MatchmakerService, TracksABoundedNumberOfAddressesAndForgetsOnlyIdleOnes) {
    TSqliteWaiterStore store(":memory:");
    test::TManualMatchClock clock;
    TMatchmakerLimits limits;
    limits.requestsPerSecond = 1;
    limits.requestBurst = 1;
    limits.maxTrackedAddresses = 2;
    TMatchmakerService service(store, clock, limits);
    auto status = [&](const std::string& peer) {
        return service.Handle(peer, "POST", "/shared/netgame.php", ListBody("Bob")).status;
    };
    EXPECT_EQ(status("10.0.0.1"), 200);
    EXPECT_EQ(status("10.0.0.2"), 200);
    EXPECT_EQ(status("10.0.0.3"), 429);  // both tracked buckets are still empty: no room
    clock.Advance(1000);
    EXPECT_EQ(status("10.0.0.3"), 200);  // the refilled ones were forgotten to make room
    EXPECT_EQ(status("10.0.0.3"), 429);
}

}  // namespace
}  // namespace karvel
