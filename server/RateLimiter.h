#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace karvel {

// A token bucket per client address. The table of addresses is bounded: buckets that have refilled
// are forgotten when it fills, and an address that still finds no room is refused.
class TRateLimiter {
public:
    TRateLimiter(double perSecond, double burst, std::size_t maxAddresses);

    // Takes a token for the address at the given time; false when its bucket is empty.
    bool Allow(const std::string& address, std::int64_t nowMs);
    std::size_t TrackedAddresses() const { return buckets_.size(); }

private:
    struct TBucket {
        double tokens = 0;
        std::int64_t updatedMs = 0;
    };

    double Refilled(const TBucket& bucket, std::int64_t nowMs) const;
    void ForgetFullBuckets(std::int64_t nowMs);

    double perSecond_;
    double burst_;
    std::size_t maxAddresses_;
    std::unordered_map<std::string, TBucket> buckets_;
    bool swept_ = false;
    std::int64_t lastSweepMs_ = 0;
};

}  // namespace karvel
