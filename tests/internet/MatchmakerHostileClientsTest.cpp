// The server against clients that are slow, idle, too many or too big, each tried on loopback
// through real HTTP. Every case is bounded by the server's own time limits, set short here.
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "MatchmakerTestServer.h"
#include "RawHttpConnection.h"

namespace karvel {
namespace {

using test::ListBody;
using test::TMatchmakerTestServer;
using TClock = std::chrono::steady_clock;

constexpr int kHostileConnections = 64;

TMatchmakerLimits ShortLimits() {
    TMatchmakerLimits limits;
    limits.requestTimeMs = 3000;
    limits.idleTimeMs = 2000;
    limits.maxConnectionsPerAddress = 4;
    return limits;
}

std::string KeptAliveList(const std::string& name) {
    const std::string body = ListBody(name);
    return "POST /shared/netgame.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// What a player's game asks beside the hostile clients; the game gives up after 20 s, a loaded
// server used to take more than 30.
void ExpectAPromptList(TMatchmakerTestServer& server) {
    TPlainHttpReply reply = TPlainHttpClient::Exchange(
        TMatchmakerTestServer::kHost, server.Port(),
        TPlainHttpClient::GameRequest(TMatchmakerTestServer::kHost, server.Port(), ListBody("Bob")), 2000);
    EXPECT_EQ(reply.status, 200) << reply.error;
}

bool WaitForOpenConnections(TMatchmakerTestServer& server, std::size_t count) {
    for (int i = 0; i < 200 && server.OpenConnections() != count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return server.OpenConnections() == count;
}

struct THostileCase {
    const char* name;
    std::string opening;  // sent on each connection at once
    bool answered;        // the opening is a whole request, answered and then the connection idles
    bool trickles;        // then one more byte every 2 s
    int endsWithinMs;     // by then the server has closed every one of them
};

// 64 connections, each from an address of its own so that the per-address cap plays no part: none
// of them may hold up a normal request, and the time limits end them all.
TEST(MatchmakerHostileClients, SlowAndIdleConnectionsNeitherStarveTheServerNorStay) {
    const TMatchmakerLimits limits = ShortLimits();
    const int requestEnd = static_cast<int>(limits.requestTimeMs) + 1000;
    const int idleEnd = static_cast<int>(limits.idleTimeMs) + 1000;
    const THostileCase cases[] = {
        {"a byte every 2 s", "P", false, true, requestEnd},
        {"a request line, then a header byte every 2 s", "POST /shared/netgame.php HTTP/1.1\r\n", false, true,
         requestEnd},
        {"silent after connecting", "", false, false, requestEnd},
        {"idle after a kept-alive request", KeptAliveList("Idle"), true, false, idleEnd},
        {"a kept-alive request, then the next one a byte every 2 s", KeptAliveList("Idle"), true, true, idleEnd},
    };
    for (const THostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMatchmakerTestServer server(limits);
        std::vector<std::unique_ptr<TRawHttpConnection>> hostile;
        for (int i = 0; i < kHostileConnections; ++i) {
            hostile.push_back(std::make_unique<TRawHttpConnection>(server.Port(), "127.0.1." + std::to_string(i + 1)));
            ASSERT_TRUE(hostile.back()->Connected()) << hostile.back()->Error();
            ASSERT_TRUE(hostile.back()->Send(c.opening));
            if (c.answered) {
                ASSERT_EQ(hostile.back()->ReadAnswer(2000), 200);
            }
        }
        // A silent one is only known to the server once it has been accepted.
        ASSERT_TRUE(WaitForOpenConnections(server, kHostileConnections));
        const auto start = TClock::now();
        const auto end = start + std::chrono::milliseconds(c.endsWithinMs);
        auto nextByte = start;
        while (TClock::now() < end && server.OpenConnections() > 0) {
            if (c.trickles && TClock::now() >= nextByte) {
                for (auto& connection : hostile) connection->Send("O");
                nextByte += std::chrono::seconds(2);
            }
            ExpectAPromptList(server);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        for (auto& connection : hostile) {
            EXPECT_TRUE(connection->ClosedWithin(100));
            EXPECT_EQ(connection->Received(), "");  // cut off, not answered
        }
        EXPECT_EQ(server.OpenConnections(), 0u);
        ExpectAPromptList(server);
    }
}

TEST(MatchmakerHostileClients, AnAddressPastItsConnectionCapIsRefusedAtAccept) {
    const TMatchmakerLimits limits = ShortLimits();
    TMatchmakerTestServer server(limits);
    std::vector<std::unique_ptr<TRawHttpConnection>> held;
    for (std::size_t i = 0; i < limits.maxConnectionsPerAddress; ++i) {
        held.push_back(std::make_unique<TRawHttpConnection>(server.Port(), "127.0.0.5"));
        // Each taken in before the next, so that the one past the cap is the last one.
        ASSERT_TRUE(WaitForOpenConnections(server, held.size()));
    }
    TRawHttpConnection excess(server.Port(), "127.0.0.5");
    ASSERT_TRUE(excess.Connected()) << excess.Error();
    EXPECT_TRUE(excess.ClosedWithin(1000));
    EXPECT_EQ(excess.Received(), "");
    for (auto& connection : held) EXPECT_FALSE(connection->ClosedWithin(0));
    // Other addresses are not affected, and the address gets its room back as its connections end.
    ExpectAPromptList(server);
    held.pop_back();
    // Room comes back once the server has seen that connection go.
    ASSERT_TRUE(WaitForOpenConnections(server, held.size()));
    TRawHttpConnection again(server.Port(), "127.0.0.5");
    ASSERT_TRUE(again.Send(KeptAliveList("Bob")));
    EXPECT_EQ(again.ReadAnswer(2000), 200);
}

TEST(MatchmakerHostileClients, AnOversizedRequestIsAnsweredAndItsConnectionClosed) {
    const TMatchmakerLimits limits = ShortLimits();
    const std::string body = ListBody("Bob");
    const std::string line = "POST /shared/netgame.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct TCase {
        const char* name;
        std::string request;
        std::size_t fillerBytes;  // header lines sent after the request's start, before its end
        int status;
    };
    const TCase cases[] = {
        {"one header past the bound", line + "X-Big: " + std::string(limits.maxHeaderBytes, 'b') + "\r\n\r\n", 0, 431},
        {"100 MB of header lines", line, 100 * 1024 * 1024, 431},
        {"a body past its bound", line + "Content-Length: 5000\r\n\r\n" + std::string(5000, 'a'), 0, 413},
        {"a length past any number", line + "Content-Length: 99999999999999999999999\r\n\r\n", 0, 413},
        {"a body without a length", line + "Transfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n", 0, 411},
    };
    TMatchmakerTestServer server(limits);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRawHttpConnection connection(server.Port(), "127.0.0.7");
        connection.Send(c.request);
        if (c.fillerBytes > 0) {
            EXPECT_LT(connection.SendHeaderLines(c.fillerBytes, 1024, 2000), c.fillerBytes);
        }
        EXPECT_EQ(connection.ReadAnswer(2000), c.status) << connection.LastAnswer();
        EXPECT_TRUE(connection.ClosedWithin(1000));
    }
    ExpectAPromptList(server);
}

}  // namespace
}  // namespace karvel
