#pragma once

#include <cstdint>
#include <random>

namespace karvel {

// The one random generator of the game logic. Seeded once per match (from the clock in the game,
// from the command line in karvel-sim), so a seed reproduces a whole game. Results depend only on
// the seed, never on the standard library's distributions.
class TGameRandom {
public:
    explicit TGameRandom(std::uint32_t seed = 1) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // A whole number from 0 to n - 1; 0 when n <= 0.
    int Below(int n) {
        if (n <= 0) return 0;
        return static_cast<int>((static_cast<std::uint64_t>(engine_()) * static_cast<std::uint64_t>(n)) >> 32);
    }
    // A whole number from low to high inclusive.
    int Between(int low, int high) { return high < low ? low : low + Below(high - low + 1); }

private:
    std::mt19937 engine_;
};

}  // namespace karvel
