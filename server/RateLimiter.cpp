#include "RateLimiter.h"

#include <algorithm>

namespace karvel {

TRateLimiter::TRateLimiter(double perSecond, double burst, std::size_t maxAddresses)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)), maxAddresses_(std::max<std::size_t>(1, maxAddresses)) {}

double TRateLimiter::Refilled(const TBucket& bucket, std::int64_t nowMs) const {
    // A clock that steps back refills nothing rather than draining the bucket.
    double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs)) / 1000.0;
    return std::min(burst_, bucket.tokens + elapsed * perSecond_);
}

void TRateLimiter::ForgetFullBuckets(std::int64_t nowMs) {
    // A full bucket says nothing a new one would not: dropping it changes no answer.
    std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, nowMs) >= burst_; });
}

bool TRateLimiter::Allow(const std::string& address, std::int64_t nowMs) {
    auto found = buckets_.find(address);
    if (found == buckets_.end()) {
        // The sweep walks the whole table: at most once a second, so a flood of new addresses cannot
        // make every request pay for it.
        if (buckets_.size() >= maxAddresses_ && (!swept_ || nowMs - lastSweepMs_ >= 1000)) {
            ForgetFullBuckets(nowMs);
            swept_ = true;
            lastSweepMs_ = nowMs;
        }
        if (buckets_.size() >= maxAddresses_) return false;
        found = buckets_.emplace(address, TBucket{burst_, nowMs}).first;
    }
    TBucket& bucket = found->second;
    bucket.tokens = Refilled(bucket, nowMs);
    bucket.updatedMs = std::max(bucket.updatedMs, nowMs);
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace karvel
