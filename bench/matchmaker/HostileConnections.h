#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace karvel {
class TRawHttpConnection;
}

namespace karvel::bench {

// Connections that load the server without being served, each from a loopback address of its own
// (127.1.0.1, 127.1.0.2, ...) so the per-address cap does not refuse them, kept up on a thread of
// their own beside the normal load. One the server closes is opened again at once.
class HostileConnections {
public:
    enum class Kind {
        Slow,  // sends one byte of a request every 2 s, never finishing it
        Idle,  // one HTTP/1.1 request, answered, then idle on its kept-alive connection
    };

    HostileConnections(std::string host, int port, Kind kind, int count);
    ~HostileConnections();

    void Start();
    void Stop();
    // How many times the server closed one of them, and how many were answered before (Idle).
    std::int64_t ClosedByServer() const { return closed_; }
    std::int64_t Answered() const { return answered_; }
    // Connections open at the last look.
    int Open() const { return open_; }

private:
    std::unique_ptr<TRawHttpConnection> Connect(int index);
    void Run();

    std::string host_;
    int port_;
    Kind kind_;
    int count_;
    std::atomic<bool> stop_ = false;
    std::atomic<std::int64_t> closed_ = 0;
    std::atomic<std::int64_t> answered_ = 0;
    std::atomic<int> open_ = 0;
    std::thread thread_;
};

}  // namespace karvel::bench
