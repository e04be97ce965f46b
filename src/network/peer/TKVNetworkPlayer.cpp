#include "network/peer/TKVNetworkPlayer.h"

#include "field/TKVShipGameObject.h"

namespace karvel {

TKVNetworkPlayer::TKVNetworkPlayer(TScheduler& scheduler) : TKVPlayer(scheduler, pkNetwork) {}

void TKVNetworkPlayer::SetFirstShotRule(bool peerSettles, bool localShootsOnTie) {
    peerSettles_ = peerSettles;
    localShootsOnTie_ = localShootsOnTie;
}

void TKVNetworkPlayer::DoPlacementStart() {
    holdingFirstTurn_ = false;
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) objects_[slot]->SetHidden(true);
}

bool TKVNetworkPlayer::PassesFirstTurnNow() {
    // Our player already waits: it finished before the peer's last placement arrived, which the
    // peer may have seen the other way round.
    if (!peerSettles_) return true;
    holdingFirstTurn_ = true;
    return false;
}

void TKVNetworkPlayer::OpponentFinishedPlacing() {
    if (sendDone_) sendDone_(stage_ == psWaitForEnemy);
}

void TKVNetworkPlayer::ApplyReceived(const TCellMove& move) {
    if (move.actionKind < 0 || move.actionKind > 255) return;
    ApplyPeerMove(move.row, move.column, static_cast<std::uint8_t>(move.actionKind), move.objectName, move.orientation);
}

void TKVNetworkPlayer::PeerPlacementDone(bool localWasFirst) {
    if (!holdingFirstTurn_) return;
    holdingFirstTurn_ = false;
    if (stage_ != psWaitForEnemy || !opponent_ || opponent_->GetStage() != psWaitForEnemy) return;
    if (localWasFirst || localShootsOnTie_) opponent_->BeginTurn(trTurnPassed);
    else BeginTurn(trTurnPassed);
}

}  // namespace karvel
