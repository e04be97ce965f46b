#pragma once

#include <cstdint>

namespace karvel::soundgen {

// A seeded generator of our own, so the same build always yields byte-identical cues
// (the standard library's distributions differ between implementations).
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    // Uniform in [-1, 1).
    float Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const std::uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
        return static_cast<float>(bits) / 8388608.0f - 1.0f;
    }

    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() + 1.0f) * 0.5f; }

private:
    std::uint64_t state_;
};

}  // namespace karvel::soundgen
