/*
 * Lends a fixed set of slots to request threads, each slot empty or holding one connection. A slot
 * number taken out of idle_ belongs to its borrower alone until the lease gives it back, which is
 * why the borrower may use the slot without the lock. The lock guards the idle list and the outage
 * state, and it is never held while a connection is being made.
 */
#include "PgConnectionPool.h"

#include <iostream>

namespace karvel {

namespace {

constexpr auto kRetryAfter = std::chrono::seconds(1);
constexpr auto kBorrowWait = std::chrono::seconds(5);

}  // namespace

TPgConnectionPool::TPgConnectionPool(std::string uri, std::size_t size)
    : uri_(std::move(uri)), connections_(size == 0 ? 1 : size) {
    // Pushed from high to low, so slot 0, the only one filled here, ends up at the back.
    for (std::size_t slot = connections_.size(); slot-- > 0;) idle_.push_back(slot);
    connections_[0] = std::make_unique<TPgConnection>(uri_);
}

TPgConnectionPool::TLease::~TLease() {
    if (pool_) pool_->Return(slot_);
}

void TPgConnectionPool::TLease::Reconnect() {
    pool_->connections_[slot_].reset();
    pool_->Connect(slot_);
}

TPgConnectionPool::TLease TPgConnectionPool::Borrow() {
    std::size_t slot = 0;
    {
        std::unique_lock lock(mutex_);
        if (!returned_.wait_for(lock, kBorrowWait, [this] { return !idle_.empty(); }))
            throw EStoreUnavailable("every database connection is busy");
        // A connection already made goes first; a slot without one is filled below.
        auto made = idle_.end();
        for (auto it = idle_.begin(); it != idle_.end(); ++it)
            if (connections_[*it]) made = it;
        if (made == idle_.end()) made = idle_.end() - 1;
        slot = *made;
        idle_.erase(made);
    }
    // The lease exists before the connection is tried: if Connect throws, its destructor puts the
    // slot back.
    TLease lease(*this, slot);
    if (!connections_[slot]) Connect(slot);
    return lease;
}

void TPgConnectionPool::Connect(std::size_t slot) {
    {
        std::lock_guard lock(mutex_);
        if (down_ && (attemptRunning_ || Clock::now() < nextAttempt_)) throw EStoreUnavailable(lastError_);
        // While the database is up, threads connect side by side; only during an outage does the
        // first one through claim the single attempt.
        attemptRunning_ = down_;
    }
    try {
        auto connection = std::make_unique<TPgConnection>(uri_);
        std::lock_guard lock(mutex_);
        connections_[slot] = std::move(connection);
        attemptRunning_ = false;
        if (down_) std::cerr << "karvel-matchmaker: the database is reachable again\n";
        down_ = false;
    } catch (const EStoreError& error) {
        NoteFailure(error.what());
        throw EStoreUnavailable(error.what());
    }
}

void TPgConnectionPool::NoteFailure(const std::string& message) {
    std::lock_guard lock(mutex_);
    if (!down_) std::cerr << "karvel-matchmaker: " << message << "; answering 503 until the database is back\n";
    down_ = true;
    attemptRunning_ = false;
    nextAttempt_ = Clock::now() + kRetryAfter;
    lastError_ = message;
}

void TPgConnectionPool::Return(std::size_t slot) {
    {
        std::lock_guard lock(mutex_);
        if (connections_[slot] && connections_[slot]->Broken()) connections_[slot].reset();
        idle_.push_back(slot);
    }
    returned_.notify_one();
}

}  // namespace karvel
