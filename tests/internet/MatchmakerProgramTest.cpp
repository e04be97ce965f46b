#include <chrono>
#include <cstdio>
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

namespace karvel {
namespace {

using test::TMatchmakerChild;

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

TEST(MatchmakerProgram, ServesIpv6Loopback) {
    int probe = socket(AF_INET6, SOCK_STREAM, 0);
    if (probe < 0) GTEST_SKIP() << "no IPv6 on this machine";
    close(probe);
    TMatchmakerChild child({"--listen", "[::1]:0", "--db", ":memory:"});
    std::string line = child.ReadLine();
    if (line.find("cannot listen") != std::string::npos) GTEST_SKIP() << "no IPv6 loopback: " << line;
    ASSERT_NE(line.find("listening on [::1]:"), std::string::npos) << line;
    int port = TMatchmakerChild::PortOf(line);
    auto send = [&](const std::string& body) {
        return TPlainHttpClient::Exchange("::1", port, TPlainHttpClient::GameRequest("[::1]", port, body), 5000);
    };
    // Accepted, but not listed: the game's peers connect over IPv4 only.
    EXPECT_EQ(send(test::WaitBody("Ann")).status, 200);
    TPlainHttpReply list = send(test::ListBody("Bob"));
    EXPECT_EQ(list.status, 200);
    EXPECT_EQ(list.body, "");
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(), 0);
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
