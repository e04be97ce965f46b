/*
 * Keeps a fixed number of extra connections to one server port going from a background thread.
 * Start launches the thread, which passes over the slots with a 100 ms pause in between, counts
 * answers and closes, and refills empty slots through Connect. The counters and the stop flag are
 * atomics, so the caller can read them while the thread runs; Stop ends the loop and joins it.
 */
#include "HostileConnections.h"

#include <chrono>

#include "RawHttpConnection.h"

namespace karvel::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Index 249 gives the last two parts 0.250 and index 250 gives 1.1, so the last part stays within
// 1 to 250.
std::string SourceAddress(int index) {
    return "127.1." + std::to_string(index / 250) + "." + std::to_string(index % 250 + 1);
}

std::string KeptAliveList(int index) {
    std::string name = "idle";
    name += std::to_string(index);
    const std::string body = "g=Karvel&t=gl&n=" + name + "&ip=10.0.0.9&gt=0&p=-1&nv=10&haveip=0\r\n";
    return "POST /shared/netgame.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

}  // namespace

HostileConnections::HostileConnections(std::string host, int port, Kind kind, int count)
    : host_(std::move(host)), port_(port), kind_(kind), count_(count) {}

HostileConnections::~HostileConnections() { Stop(); }

void HostileConnections::Start() {
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void HostileConnections::Stop() {
    stop_ = true;
    // The joinable check lets the destructor call Stop again after an explicit Stop, or without
    // any Start.
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<TRawHttpConnection> HostileConnections::Connect(int index) {
    auto connection = std::make_unique<TRawHttpConnection>(port_, SourceAddress(index), host_);
    if (!connection->Connected()) return nullptr;
    if (kind_ == Kind::Slow) connection->Send("P");
    else connection->Send(KeptAliveList(index));
    return connection;
}

void HostileConnections::Run() {
    std::vector<std::unique_ptr<TRawHttpConnection>> connections(static_cast<std::size_t>(count_));
    auto nextByte = Clock::now() + std::chrono::seconds(2);
    while (!stop_) {
        bool trickle = kind_ == Kind::Slow && Clock::now() >= nextByte;
        // Counted from the previous due time, so the 100 ms passes do not add drift.
        if (trickle) nextByte += std::chrono::seconds(2);
        int open = 0;
        for (int i = 0; i < count_; ++i) {
            auto& connection = connections[static_cast<std::size_t>(i)];
            // Checked before the close, because the reset below drops the connection.
            if (connection && kind_ == Kind::Idle && connection->ReadAnswer(0) == 200) ++answered_;
            if (connection && connection->ClosedWithin(0)) {
                ++closed_;
                connection.reset();
            }
            // A failed Connect leaves the slot null, and the next pass tries it again.
            if (!connection) connection = Connect(i);
            if (connection && trickle) connection->Send("O");
            if (connection) ++open;
        }
        open_ = open;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace karvel::bench
