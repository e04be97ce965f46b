// Behind a load balancer the TCP peer is the balancer: only a balancer the server trusts may name
// the client, in a PROXY protocol header or in X-Forwarded-For; nobody else can move their address.
#include <gtest/gtest.h>

#include "MatchmakerTestServer.h"
#include "ProxyProtocolHeader.h"
#include "TrustedProxies.h"

namespace karvel {
namespace {

using test::ListBody;
using test::TMatchmakerTestServer;
using test::WaitBody;

TTrustedProxies Trusting(std::initializer_list<const char*> addresses) {
    TTrustedProxies proxies;
    for (const char* address : addresses) EXPECT_TRUE(proxies.Add(address)) << address;
    return proxies;
}

// The game's request with header lines added after its request line.
std::string WithHeaders(const std::string& body, int port, const std::string& headers) {
    std::string request = TPlainHttpClient::GameRequest("127.0.0.1", port, body);
    return request.insert(request.find("\r\n") + 2, headers);
}

// A version 2 header for an IPv4 client (command PROXY, TCP over IPv4).
std::string ProxyV2(const unsigned char (&source)[4]) {
    std::string header("\r\n\r\n\0\r\nQUIT\n", 12);
    header += "\x21\x11";
    header += std::string("\x00\x0C", 2);
    header.append(reinterpret_cast<const char*>(source), 4);
    header += std::string("\x7F\x00\x00\x01\x1F\x98\x1F\x98", 8);  // to 127.0.0.1, ports 8088
    return header;
}

TEST(TrustedProxies, TakeTheLastAddressNoTrustedProxyWrote) {
    TTrustedProxies proxies = Trusting({"10.0.0.2", "10.0.0.3", "::ffff:10.0.0.4", "fd00::1"});
    struct TCase {
        std::string peer;
        std::vector<std::string> forwardedFor;
        std::string client;
    };
    const TCase cases[] = {
        {"203.0.113.9", {"6.6.6.6"}, "203.0.113.9"},                // not a proxy: its header is not read
        {"10.0.0.2", {}, "10.0.0.2"},                               // the balancer's own request
        {"10.0.0.2", {"198.51.100.7"}, "198.51.100.7"},             //
        {"10.0.0.2", {"6.6.6.6, 198.51.100.7"}, "198.51.100.7"},    // what the client wrote comes first
        {"10.0.0.2", {"6.6.6.6", "198.51.100.7"}, "198.51.100.7"},  // on two header lines
        {"10.0.0.2", {"198.51.100.7, 10.0.0.3"}, "198.51.100.7"},   // two balancers in a row
        {"10.0.0.4", {"198.51.100.7,10.0.0.4"}, "198.51.100.7"},    // a mapped proxy address
        {"fd00::1", {" 2001:db8::5 "}, "2001:db8::5"},              //
        {"10.0.0.2", {"[2001:db8::5]:4711"}, "2001:db8::5"},        // with a port
        {"10.0.0.2", {"198.51.100.7:4711"}, "198.51.100.7"},        //
        {"10.0.0.2", {"::ffff:198.51.100.7"}, "198.51.100.7"},      //
        {"10.0.0.2", {"6.6.6.6, unknown"}, "10.0.0.2"},             // unreadable: nobody vouches further
        {"10.0.0.2", {"10.0.0.3, 10.0.0.2"}, "10.0.0.2"},           // only proxies
        {"10.0.0.2", {"1.2.3.4, 127.0.0.1 OR 1=1"}, "10.0.0.2"},    //
    };
    for (const TCase& c : cases) {
        std::string joined;
        for (const std::string& value : c.forwardedFor) joined += "[" + value + "]";
        EXPECT_EQ(proxies.ClientOf(c.peer, c.forwardedFor), c.client) << c.peer << " " << joined;
    }
    TTrustedProxies refused;
    for (const char* bad : {"", "proxy.example", "10.0.0.2:80", "[::1]", "10.0.0.0/8", "1.2.3"})
        EXPECT_FALSE(refused.Add(bad)) << bad;
    EXPECT_TRUE(refused.Empty());
}

TEST(ProxyProtocolHeader, ReadsVersionOneAndTwoAndRefusesTheRest) {
    using H = TProxyProtocolHeader;
    const unsigned char client[4] = {192, 0, 2, 44};
    std::string v2 = ProxyV2(client);
    std::string v2Local = v2;
    v2Local[12] = '\x20';
    struct TCase {
        std::string bytes;
        H::TState state;
        std::size_t length;
        std::string source;
    };
    const std::string v1 = "PROXY TCP4 198.51.100.7 127.0.0.1 56324 8088\r\n";
    const TCase cases[] = {
        {v1 + "POST /", H::phComplete, v1.size(), "198.51.100.7"},
        {"PROXY TCP6 2001:db8::5 ::1 56324 8088\r\nPOST", H::phComplete, 39, "2001:db8::5"},
        {"PROXY UNKNOWN\r\n", H::phComplete, 15, ""},
        {"PROXY TCP4 198.51.100.7 127.0.0.1 563", H::phIncomplete, 0, ""},
        {"PRO", H::phIncomplete, 0, ""},
        {"P", H::phIncomplete, 0, ""},
        {"POST /shared/netgame.php HTTP/1.0\r\n", H::phNone, 0, ""},
        {"GET / HTTP/1.1\r\n", H::phNone, 0, ""},
        {"PROXY TCP4 2001:db8::5 127.0.0.1 1 2\r\n", H::phInvalid, 0, ""},
        {"PROXY TCP4 198.51.100.7 127.0.0.1 70000 8088\r\n", H::phInvalid, 0, ""},
        {"PROXY TCP4 198.51.100.7\r\n", H::phInvalid, 0, ""},
        {"PROXY " + std::string(120, 'x'), H::phInvalid, 0, ""},
        {v2 + "POST", H::phComplete, 28, "192.0.2.44"},
        {v2Local, H::phComplete, 28, ""},
        {v2.substr(0, 20), H::phIncomplete, 0, ""},
        {std::string("\r\n\r\n\0\r\nQUIT\n\x31\x11\x00\x0C", 16), H::phInvalid, 0, ""},  // version 3
    };
    for (const TCase& c : cases) {
        H header = H::Parse(c.bytes);
        EXPECT_EQ(header.state, c.state) << c.bytes;
        if (c.state == H::phComplete) {
            EXPECT_EQ(header.length, c.length) << c.bytes;
            EXPECT_EQ(header.source, c.source) << c.bytes;
        }
    }
}

// The server trusts 127.0.0.1 as its balancer; 127.0.0.2 is a client that reached it directly.
TEST(MatchmakerTrustedProxy, TakesTheClientFromATrustedBalancerOnly) {
    TMatchmakerTestServer server(TMatchmakerLimits(), ":memory:", Trusting({"127.0.0.1"}));
    int port = server.Port();
    const std::string v1 = "PROXY TCP4 198.51.100.7 127.0.0.1 56324 8088\r\n";
    const unsigned char client[4] = {192, 0, 2, 44};
    EXPECT_EQ(server.SendRaw(WithHeaders(WaitBody("Ann"), port, "X-Forwarded-For: 6.6.6.6, 203.0.113.5\r\n")).status,
              200);
    EXPECT_EQ(server.SendRaw(v1 + TPlainHttpClient::GameRequest("127.0.0.1", port, WaitBody("Bob"))).status, 200);
    EXPECT_EQ(
        server.SendRaw(ProxyV2(client) + TPlainHttpClient::GameRequest("127.0.0.1", port, WaitBody("Cid"))).status,
        200);
    // Straight from a client: what it says of itself is ignored, and a PROXY line is no request.
    TPlainHttpReply direct = TPlainHttpClient::Exchange(
        "127.0.0.1", port, WithHeaders(WaitBody("Dan"), port, "X-Forwarded-For: 6.6.6.6\r\n"), 5000, "127.0.0.2");
    EXPECT_EQ(direct.status, 200) << direct.error;
    TPlainHttpReply forged = TPlainHttpClient::Exchange(
        "127.0.0.1", port, v1 + TPlainHttpClient::GameRequest("127.0.0.1", port, WaitBody("Eve")), 5000, "127.0.0.2");
    EXPECT_NE(forged.status, 200);
    // A broken header from the balancer ends the connection.
    EXPECT_EQ(server
                  .SendRaw("PROXY TCP4 not-an-address\r\n" +
                           TPlainHttpClient::GameRequest("127.0.0.1", port, WaitBody("Fay")))
                  .status,
              0);
    EXPECT_EQ(server.Send(ListBody("Zed")).body,
              "Ann|0|0|203.0.113.5|\r\nBob|0|0|198.51.100.7|\r\nCid|0|0|192.0.2.44|\r\nDan|0|0|127.0.0.2|\r\n");
}

TEST(MatchmakerTrustedProxy, RateLimitsEachClientBehindTheBalancerByItself) {
    TMatchmakerLimits limits;
    limits.requestsPerSecond = 1;
    limits.requestBurst = 2;
    TMatchmakerTestServer server(limits, ":memory:", Trusting({"127.0.0.1"}));
    auto from = [&](const std::string& client) {
        return server.SendRaw(WithHeaders(ListBody("Bob"), server.Port(), "X-Forwarded-For: " + client + "\r\n"))
            .status;
    };
    EXPECT_EQ(from("198.51.100.7"), 200);
    EXPECT_EQ(from("198.51.100.7"), 200);
    EXPECT_EQ(from("198.51.100.7"), 429);
    EXPECT_EQ(from("198.51.100.8"), 200);
    // The balancer's own requests (a health check) have a bucket of their own.
    EXPECT_EQ(server.Send(ListBody("Bob")).status, 200);
}

// Without --trusted-proxy nothing a request says changes its address.
TEST(MatchmakerTrustedProxy, WithoutATrustedProxyTheTcpPeerIsTheClient) {
    TMatchmakerTestServer server;
    int port = server.Port();
    EXPECT_EQ(server.SendRaw(WithHeaders(WaitBody("Ann"), port, "X-Forwarded-For: 203.0.113.5\r\n")).status, 200);
    EXPECT_NE(server
                  .SendRaw("PROXY TCP4 198.51.100.7 127.0.0.1 56324 8088\r\n" +
                           TPlainHttpClient::GameRequest("127.0.0.1", port, WaitBody("Bob")))
                  .status,
              200);
    EXPECT_EQ(server.Send(ListBody("Zed")).body, "Ann|0|0|127.0.0.1|\r\n");
}

}  // namespace
}  // namespace karvel
