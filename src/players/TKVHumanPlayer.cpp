#include "players/TKVHumanPlayer.h"

#include "field/TKVPole.h"

namespace karvel {

TKVHumanPlayer::TKVHumanPlayer(TScheduler& scheduler) : TKVPlayer(scheduler, pkHuman) {}

void TKVHumanPlayer::HandleMouseUp(int x, int y, int button) {
    if (!field_) return;
    int row = 0, column = 0;
    if (!field_->CellAtPoint(y, x, row, column)) return;
    Move(row, column, button);
}

void TKVHumanPlayer::DoPlacementStart() {
    if (!field_) return;
    field_->BeginPlacing(this);
    currentObject_ = NextObjectToPlace(QString());
    field_->SelectObject(currentObject_);
}

void TKVHumanPlayer::DoPlacementEnd() {
    if (field_) field_->EndPlacing();
}

void TKVHumanPlayer::DoTurn(int /*reason*/) {
    // After a mine the destroy-own-ship cursor stays until an own ship is hit.
    if (stage_ == psKillOwnShip || !field_) return;
    field_->BeginAttack();
}

void TKVHumanPlayer::DoKillOwnShip() {
    if (field_) field_->BeginKillOwnShip();
}

void TKVHumanPlayer::DoHoldField() {
    if (field_) field_->BeginWaiting();
}

void TKVHumanPlayer::DoGameOver() {
    if (!field_) return;
    field_->BeginWaiting();
    // A lost game shows where the opponent's ships stood, behind the message and until the next
    // game rebuilds the field.
    if (lostLastGame_ && opponent_) opponent_->RevealFleet();
    field_->GameOver(this, !lostLastGame_);
}

}  // namespace karvel
