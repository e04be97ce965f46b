#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "MatchmakerChild.h"
#include "MatchmakerTestServer.h"
#include "RawHttpConnection.h"

namespace karvel {
namespace {

using test::TMatchmakerChild;

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

TEST(MatchmakerProgram, ServesOnLoopbackAndStopsOnTerm) {
    TMatchmakerChild child({"--listen", "127.0.0.1:0", "--db", ":memory:"});
    std::string line = child.ReadLine();
    ASSERT_NE(line.find("listening on 127.0.0.1:"), std::string::npos) << line;
    int port = TMatchmakerChild::PortOf(line);
    auto send = [&](const std::string& body) {
        return TPlainHttpClient::Exchange("127.0.0.1", port, TPlainHttpClient::GameRequest("127.0.0.1", port, body),
                                          5000);
    };
    EXPECT_EQ(send(test::WaitBody("Ann")).status, 200);
    EXPECT_EQ(send(test::ListBody("Bob")).body, "Ann|0|0|127.0.0.1|\r\n");
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(), 0);
}

// On [::] it takes IPv4 and IPv6 clients; the game's peers speak IPv4 only, so an IPv4 client (an
// IPv4-mapped peer here) is listed dotted, and one that came over IPv6 waits unlisted.
TEST(MatchmakerProgram, ServesBothFamiliesOnADualStackListenerAndListsOnlyIpv4) {
    int probe = socket(AF_INET6, SOCK_STREAM, 0);
    if (probe < 0) GTEST_SKIP() << "no IPv6 on this machine";
    close(probe);
    TMatchmakerChild child({"--listen", "[::]:0", "--db", ":memory:"});
    std::string line = child.ReadLine();
    if (line.find("cannot listen") != std::string::npos) GTEST_SKIP() << "no IPv6: " << line;
    ASSERT_NE(line.find("listening on [::]:"), std::string::npos) << line;
    int port = TMatchmakerChild::PortOf(line);
    auto send = [&](const std::string& host, const std::string& body) {
        return TPlainHttpClient::Exchange(host, port, TPlainHttpClient::GameRequest(host, port, body), 5000);
    };
    TPlainHttpReply six = send("::1", test::WaitBody("Six"));
    if (six.status == 0) GTEST_SKIP() << "no IPv6 loopback: " << six.error;
    EXPECT_EQ(six.status, 200);
    EXPECT_EQ(send("127.0.0.1", test::WaitBody("Ann")).status, 200);
    TPlainHttpReply list = send("::1", test::ListBody("Bob"));
    EXPECT_EQ(list.status, 200);
    EXPECT_EQ(list.body, "Ann|0|0|127.0.0.1|\r\n");
    // Six still holds her name and gets her invitations.
    EXPECT_EQ(send("127.0.0.1", test::WaitBody("Six")).status, 409);
    EXPECT_EQ(send("127.0.0.1", test::InviteBody("Bob", "Six")).status, 200);
    EXPECT_EQ(send("::1", test::WaitBody("Six")).body, "nc|127.0.0.1|Bob|0");
    // An inviter that came over IPv6 is answered, but Ann could not connect to it.
    EXPECT_EQ(send("::1", test::InviteBody("Cid", "Ann")).status, 200);
    EXPECT_EQ(send("127.0.0.1", test::WaitBody("Ann")).body, "");
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(), 0);
}

// An endless stream of header lines costs the server the few KiB it reads before it refuses them
// (cpp-httplib kept them all: 1.9 GB for 100 MB, and kept the memory after the connection closed).
TEST(MatchmakerProgram, AHundredMegabytesOfHeadersOnOneConnectionGrowItByLittle) {
    TMatchmakerChild child({"--listen", "127.0.0.1:0", "--db", ":memory:"});
    int port = TMatchmakerChild::PortOf(child.ReadLine());
    ASSERT_GT(port, 0);
    const long before = ResidentKb(child.Pid());
    ASSERT_GT(before, 0);
    TRawHttpConnection flood(port, "127.0.0.2");
    ASSERT_TRUE(flood.Send("POST /shared/netgame.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    const std::size_t total = std::size_t{100} << 20;
    EXPECT_LT(flood.SendHeaderLines(total, 1024, 20000), total);
    EXPECT_EQ(flood.ReadAnswer(5000), 431);
    EXPECT_TRUE(flood.ClosedWithin(5000));
    const long after = ResidentKb(child.Pid());
    EXPECT_LT(after - before, 64 * 1024) << before << " KiB before, " << after << " KiB after";
    EXPECT_EQ(TPlainHttpClient::Exchange("127.0.0.1", port,
                                         TPlainHttpClient::GameRequest("127.0.0.1", port, test::ListBody("Bob")), 5000)
                  .status,
              200);
}

TEST(MatchmakerProgram, ExplainsBadArgumentsAndExitsNonZero) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--db", ":memory:"},
        {"--listen", "127.0.0.1:0"},
        {"--listen", "127.0.0.1", "--db", ":memory:"},
        {"--listen", "localhost:8088", "--db", ":memory:"},
        {"--listen", "127.0.0.1:70000", "--db", ":memory:"},
        {"--listen", "::1:8088", "--db", ":memory:"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--rate", "0"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--max-waiters", "-5"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--frobnicate"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--trusted-proxy", "balancer.example"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--trusted-proxy", "10.0.0.0/8"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--db-connections", "0"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--request-time", "0"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--max-header", "100"},
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--max-connections-per-address", "0"},
        {"--listen", "127.0.0.1:0", "--db"},
    };
    for (const auto& arguments : cases) {
        TMatchmakerChild child(arguments);
        std::string output = child.ReadAll();
        EXPECT_EQ(child.Wait(), 2) << output;
        EXPECT_NE(output.find("usage: karvel-matchmaker --listen"), std::string::npos) << output;
    }
}

TEST(MatchmakerProgram, ExitsNonZeroWhenItCannotListenOrOpenTheDatabase) {
    TMatchmakerChild first({"--listen", "127.0.0.1:0", "--db", ":memory:"});
    int port = TMatchmakerChild::PortOf(first.ReadLine());
    ASSERT_GT(port, 0);
    TMatchmakerChild second({"--listen", "127.0.0.1:" + std::to_string(port), "--db", ":memory:"});
    std::string output = second.ReadAll();
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(output.find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos) << output;

    TMatchmakerChild noDatabase({"--listen", "127.0.0.1:0", "--db", "/nonexistent-folder/matchmaker.sqlite"});
    output = noDatabase.ReadAll();
    EXPECT_EQ(noDatabase.Wait(), 1);
    EXPECT_NE(output.find("cannot open the database"), std::string::npos) << output;
}

}  // namespace
}  // namespace karvel
