#pragma once

#include <cstdint>

namespace karvel {

class TKVPlayer;

// Lets a referee (karvel-sim, tests) watch the turn protocol without changing it. Every call
// comes from inside the player, on the thread that runs the game.
class TPlayerObserver {
public:
    virtual ~TPlayerObserver() = default;
    // Move is entered, before it acts; stage is the mover's stage at that moment.
    virtual void MoveStarted(TKVPlayer& player, int row, int column, int button, std::uint8_t stage) = 0;
    // The player's stage was set; from and to may be equal.
    virtual void StageChanged(TKVPlayer& player, std::uint8_t from, std::uint8_t to) = 0;
};

}  // namespace karvel
