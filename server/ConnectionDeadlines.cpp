/*
 * Keeps a list entry for each open connection, while a background thread wakes at intervals and
 * shuts down sockets whose deadline has passed. Opened sets the first deadline, Answered moves it
 * and Closed removes the entry. One mutex guards the list, the counter and the stop flag.
 */
#include "ConnectionDeadlines.h"

#include <algorithm>
#include <sys/socket.h>

namespace karvel {

class TConnectionDeadlines::TEntry {
public:
    int socket = -1;
    TClock::time_point deadline;
    bool shutDown = false;
    std::list<TEntry>::iterator self;
};

namespace {

// Often enough that a deadline is kept to a tenth of its length; rarely enough to cost nothing.
std::chrono::milliseconds SweepInterval(std::chrono::milliseconds a, std::chrono::milliseconds b) {
    // Times of 10 s and 5 s give 500 ms, cut to 250; a shorter time of 100 ms gives 10, raised to
    // 20.
    return std::clamp(std::min(a, b) / 10, std::chrono::milliseconds(20), std::chrono::milliseconds(250));
}

}  // namespace

// sweeper_ is declared last, so its thread starts only when the mutex and list it uses exist.
TConnectionDeadlines::TConnectionDeadlines(std::chrono::milliseconds requestTime, std::chrono::milliseconds idleTime)
    : requestTime_(requestTime), idleTime_(idleTime), sweeper_([this] { Sweep(); }) {}

TConnectionDeadlines::~TConnectionDeadlines() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    sweeper_.join();
}

TConnectionDeadlines::TEntry* TConnectionDeadlines::Opened(int socket) {
    std::lock_guard lock(mutex_);
    TEntry& entry = entries_.emplace_back();
    entry.socket = socket;
    entry.deadline = TClock::now() + requestTime_;
    // List iterators stay valid while other entries come and go, so Closed can erase without a
    // search.
    entry.self = std::prev(entries_.end());
    return &entry;
}

void TConnectionDeadlines::Answered(TEntry* entry) {
    std::lock_guard lock(mutex_);
    entry->deadline = TClock::now() + idleTime_;
}

void TConnectionDeadlines::Closed(TEntry* entry) {
    std::lock_guard lock(mutex_);
    entries_.erase(entry->self);
}

std::size_t TConnectionDeadlines::Open() {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::size_t TConnectionDeadlines::ShutDownSoFar() {
    std::lock_guard lock(mutex_);
    return shutDown_;
}

void TConnectionDeadlines::Sweep() {
    const std::chrono::milliseconds interval = SweepInterval(requestTime_, idleTime_);
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
        TClock::time_point now = TClock::now();
        for (TEntry& entry : entries_) {
            if (entry.shutDown || entry.deadline > now) continue;
            ::shutdown(entry.socket, SHUT_RDWR);
            // The entry stays listed until Closed, so this flag keeps later sweeps from counting
            // it again.
            entry.shutDown = true;
            ++shutDown_;
        }
    }
}

}  // namespace karvel
