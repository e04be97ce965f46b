#pragma once

#include "players/TKVPlayer.h"

namespace karvel {

// The local human, always the left player: mouse releases become moves, and the hooks switch the
// field's cursors, the placing mode and the messages the human must see.
class TKVHumanPlayer : public TKVPlayer {
public:
    explicit TKVHumanPlayer(TScheduler& scheduler);

    // A mouse release on the paint box at pixel (x, y); button 0 left, 1 right, 2 middle.
    void HandleMouseUp(int x, int y, int button);

protected:
    void DoPlacementStart() override;
    void DoPlacementEnd() override;
    void DoTurn(int reason) override;
    void DoKillOwnShip() override;
    void DoHoldField() override;
    void DoGameOver() override;
};

}  // namespace karvel
