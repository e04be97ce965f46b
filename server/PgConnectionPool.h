#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PgConnection.h"

namespace karvel {

// Up to a fixed number of connections to one database, lent to one request thread at a time. A lost
// connection is dropped and made again on its next use; while the database cannot be reached, at most
// one thread a second tries, and the others are refused (EStoreUnavailable) at once instead of each
// waiting for its own attempt to time out.
class TPgConnectionPool {
public:
    // One connection is made at once, so a database that cannot be reached is an error at start.
    TPgConnectionPool(std::string uri, std::size_t size);

    class TLease {
    public:
        TLease(TPgConnectionPool& pool, std::size_t slot) : pool_(&pool), slot_(slot) {}
        TLease(TLease&& other) noexcept : pool_(other.pool_), slot_(other.slot_) { other.pool_ = nullptr; }
        TLease(const TLease&) = delete;
        ~TLease();
        TPgConnection& operator*() const { return *pool_->connections_[slot_]; }
        TPgConnection* operator->() const { return &**this; }
        // Drops a lost connection and makes a new one (or throws EStoreUnavailable).
        void Reconnect();

    private:
        TPgConnectionPool* pool_;
        std::size_t slot_;
    };

    // Waits a few seconds at most for a free connection; throws EStoreUnavailable.
    TLease Borrow();
    const std::string& Uri() const { return uri_; }

private:
    using Clock = std::chrono::steady_clock;
    // Makes the slot's connection; the lock is not held meanwhile.
    void Connect(std::size_t slot);
    void Return(std::size_t slot);
    void NoteFailure(const std::string& message);

    std::string uri_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<TPgConnection>> connections_;
    std::vector<std::size_t> idle_;
    bool down_ = false;
    bool attemptRunning_ = false;
    Clock::time_point nextAttempt_{};
    std::string lastError_;
};

}  // namespace karvel
