#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <thread>

namespace karvel {

// Ends connections that overstay, whatever pace their bytes come at: a request must arrive whole
// within the request time of its connection opening, and a kept-alive connection must bring its
// next request whole within the idle time of the last answer. The HTTP library reports connections
// from its own threads; a thread of ours shuts the overdue sockets down, which the library then
// reads as the client having gone. A socket is only ever shut down between Opened and Closed, under
// the lock Closed takes, so it is still the connection's own.
class TConnectionDeadlines {
public:
    using TClock = std::chrono::steady_clock;
    class TEntry;

    TConnectionDeadlines(std::chrono::milliseconds requestTime, std::chrono::milliseconds idleTime);
    ~TConnectionDeadlines();
    TConnectionDeadlines(const TConnectionDeadlines&) = delete;
    TConnectionDeadlines& operator=(const TConnectionDeadlines&) = delete;

    TEntry* Opened(int socket);
    // A request was answered: the connection may now idle until its next one.
    void Answered(TEntry* entry);
    // The library is done with the socket; entry is gone after this.
    void Closed(TEntry* entry);
    std::size_t Open();
    std::size_t ShutDownSoFar();

private:
    void Sweep();

    const std::chrono::milliseconds requestTime_;
    const std::chrono::milliseconds idleTime_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<TEntry> entries_;
    std::size_t shutDown_ = 0;
    bool stopping_ = false;
    std::thread sweeper_;
};

}  // namespace karvel
