#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "MatchClock.h"
#include "MatchmakerHttpServer.h"
#include "MatchmakerLimits.h"
#include "MatchmakerService.h"
#include "PlainHttpClient.h"
#include "WaiterStoreFactory.h"

namespace karvel::test {

// A clock the test moves by hand.
class TManualMatchClock : public TMatchClock {
public:
    std::int64_t NowMs() override { return now_; }
    void Advance(std::int64_t ms) { now_ += ms; }

private:
    std::atomic<std::int64_t> now_ = 1'700'000'000'000;
};

// The whole server in this process, on a free loopback port, with a clock of the test's own; its
// database is an SQLite file or ":memory:", or a PostgreSQL URI.
class TMatchmakerTestServer {
public:
    explicit TMatchmakerTestServer(const TMatchmakerLimits& limits = TMatchmakerLimits(),
                                   const std::string& database = ":memory:",
                                   const TTrustedProxies& proxies = TTrustedProxies())
        : store_(TWaiterStoreFactory::Open(database, 4)),
          service_(*store_, clock_, limits),
          http_(service_, limits, 2, proxies) {
        if (!http_.Bind("127.0.0.1", 0)) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] {
            http_.Run();
            runEnded_ = true;
        });
        // Requests sent before Run accepts wait in the listen queue, so no waiting is needed here.
    }
    ~TMatchmakerTestServer() {
        // Stop only takes effect once Run is serving.
        while (!http_.IsRunning() && !runEnded_) std::this_thread::yield();
        http_.Stop();
        thread_.join();
    }

    // Sends one body line the way the game does.
    TPlainHttpReply Send(const std::string& body) {
        return SendRaw(TPlainHttpClient::GameRequest(kHost, Port(), body));
    }
    // from: another loopback address the request comes from (127.0.0.2, say).
    TPlainHttpReply SendFrom(const std::string& from, const std::string& body) {
        return TPlainHttpClient::Exchange(kHost, Port(), TPlainHttpClient::GameRequest(kHost, Port(), body), 5000,
                                          from);
    }
    TPlainHttpReply SendRaw(const std::string& request) {
        return TPlainHttpClient::Exchange(kHost, Port(), request, 5000);
    }
    int Port() const { return http_.Port(); }
    std::size_t OpenConnections() { return http_.OpenConnections(); }
    TManualMatchClock& Clock() { return clock_; }

    static constexpr const char* kHost = "127.0.0.1";

private:
    TManualMatchClock clock_;
    std::unique_ptr<TWaiterStore> store_;
    TMatchmakerService service_;
    TMatchmakerHttpServer http_;
    std::atomic<bool> runEnded_ = false;
    std::thread thread_;
};

// The game's four body lines.
inline std::string WaitBody(const std::string& name, int gameType = 0, int haveIp = 0) {
    return "g=Karvel&t=wait&n=" + name + "&ip=192.168.0.5I10.0.0.7&gt=" + std::to_string(gameType) +
           "&p=-1&nv=10&haveip=" + std::to_string(haveIp) + "\r\n";
}
inline std::string ListBody(const std::string& name) {
    return "g=Karvel&t=gl&n=" + name + "&ip=10.0.0.9&gt=0&p=-1&nv=10&haveip=0\r\n";
}
inline std::string InviteBody(const std::string& name, const std::string& invited, int gameType = 0) {
    return "g=Karvel&t=nc&n=" + name + "&ip=10.0.0.9&gt=" + std::to_string(gameType) +
           "&p=-1&nip=127.0.0.1&nn=" + invited + "&haveip=0\r\n";
}
inline std::string RemoveBody(const std::string& name, const std::string& kind = "d") {
    return "g=Karvel&t=del&n=" + name + "&ip=192.168.0.5&gt=0&p=-1&deltype=" + kind + "&haveip=0\r\n";
}

}  // namespace karvel::test
