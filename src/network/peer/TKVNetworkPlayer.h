#pragma once

#include <functional>

#include "network/peer/TPeerFramer.h"
#include "players/TKVPlayer.h"

namespace karvel {

// The opponent that stands for the peer on the right-hand field. It decides nothing: every move
// is a replay of what the peer's copy sent, through ApplyPeerMove.
//
// The first shot: when both fleets are placed within the time a message travels, each copy sees
// its own player finish first. Between two copies that both announced the rule, the copy that
// sees the peer's fleet finish while its own player already waits holds the first turn until
// the peer says whether it saw ours finish first; when neither did, the requester of the game
// shoots first. Against a copy that never announced the rule the plain order stands.
class TKVNetworkPlayer : public TKVPlayer {
public:
    explicit TKVNetworkPlayer(TScheduler& scheduler);

    // peerSettles: the peer announced the rule for this game; localShootsOnTie: our player
    // shoots first when both finished unaware of the other.
    void SetFirstShotRule(bool peerSettles, bool localShootsOnTie);
    // Called with whether this player (the peer's fleet) had finished when the local one did;
    // the copy sends it on as "PlacementDone".
    void SetPlacementDoneSender(std::function<void(bool peerWasFirst)> sender) { sendDone_ = std::move(sender); }
    // The peer's "PlacementDone": localWasFirst tells whether it had seen our fleet finish first.
    void PeerPlacementDone(bool localWasFirst);
    // A received cell action; an action kind outside a byte changes nothing.
    void ApplyReceived(const TCellMove& move);
    bool HoldsFirstTurn() const { return holdingFirstTurn_; }

    bool PassesFirstTurnNow() override;
    void OpponentFinishedPlacing() override;

protected:
    void DoPlacementStart() override;
    void DoPlacementEnd() override {}
    void DoTurn(int) override {}
    void DoKillOwnShip() override {}
    void DoHoldField() override {}
    void DoGameOver() override {}

private:
    bool peerSettles_ = false;
    bool localShootsOnTie_ = false;
    bool holdingFirstTurn_ = false;
    std::function<void(bool)> sendDone_;
};

}  // namespace karvel
