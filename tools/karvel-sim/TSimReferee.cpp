#include "TSimReferee.h"

#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"
#include "players/TKVPlayer.h"

namespace karvel {

namespace {
constexpr int MaxKeptTexts = 20;

// The stage changes the turn protocol makes, from (row) to (column).
constexpr bool AllowedChange[5][5] = {
    //            idle   set    wait   attack kill
    /* idle   */ {true, true, false, false, false},
    /* set    */ {false, false, true, false, false},
    /* wait   */ {true, false, false, true, false},
    /* attack */ {true, false, true, false, true},
    /* kill   */ {true, false, true, false, false},
};
}  // namespace

TSimReferee::TSimReferee(TKVPlayer& left, TKVPlayer& right) : left_(left), right_(right) {}

int TSimReferee::SideOf(const TKVPlayer& player) const { return &player == &left_ ? 0 : 1; }

void TSimReferee::BeginGame(const TKVPole& field) {
    field_ = &field;
    shots_[0] = shots_[1] = 0;
    attackShots_[0] = attackShots_[1] = 0;
    placementTries_ = 0;
    moved_ = false;
    started_ = true;
    winner_ = -1;
}

void TSimReferee::Violation(const QString& text) {
    ++violationCount_;
    if (texts_.size() < MaxKeptTexts) texts_.append(text);
}

void TSimReferee::MoveStarted(TKVPlayer& player, int row, int column, int /*button*/, std::uint8_t stage) {
    moved_ = true;
    const int side = SideOf(player);
    if (stage == psSetShips) {
        ++placementTries_;
        return;
    }
    if (stage != psAttack && stage != psKillOwnShip) return;
    ++shots_[side];
    if (stage != psAttack || !field_) return;
    ++attackShots_[side];
    const TPoleCell* cell = field_->Cell(row, column);
    if (!cell || !cell->Owner() || cell->Owner() == &player)
        Violation(QStringLiteral("%1 shot at an own or unowned cell %2,%3").arg(player.Name()).arg(row).arg(column));
}

void TSimReferee::StageChanged(TKVPlayer& player, std::uint8_t from, std::uint8_t to) {
    if (!started_) return;
    if (from > psKillOwnShip || to > psKillOwnShip || !AllowedChange[from][to])
        Violation(QStringLiteral("%1 changed stage from %2 to %3").arg(player.Name()).arg(from).arg(to));
}

void TSimReferee::CheckFleet(const TKVPlayer& player) {
    int intact = 0;
    int afloat = 0;
    for (int slot = 0; slot < TPlayer::MaxObjects; ++slot) {
        const TKVShipGameObject* object = player.Object(slot);
        if (!object) break;
        if (object->IsMine() || !object->IsPlaced()) continue;
        int parts = 0;
        for (int part = 0; part < object->PartCount(); ++part) {
            if (object->PartState(part) == ssIntact) ++parts;
        }
        const bool destroyed = object->GetState() == ssDestroyed;
        if (destroyed != (parts == 0))
            Violation(QStringLiteral("%1: ship %2 in state %3 with %4 intact parts")
                          .arg(player.Name(), object->GetName())
                          .arg(object->GetState())
                          .arg(parts));
        intact += parts;
        if (!destroyed) ++afloat;
    }
    if (intact != player.RemainingStrength() || afloat != player.ShipsAfloat())
        Violation(QStringLiteral("%1: %2 intact parts in %3 ships, recounted %4 in %5")
                      .arg(player.Name())
                      .arg(intact)
                      .arg(afloat)
                      .arg(player.RemainingStrength())
                      .arg(player.ShipsAfloat()));
}

void TSimReferee::AfterStep() {
    if (!moved_) return;
    moved_ = false;
    CheckFleet(left_);
    CheckFleet(right_);
}

bool TSimReferee::Over() const { return started_ && left_.GetStage() == psIdle && right_.GetStage() == psIdle; }

void TSimReferee::EndGame() {
    started_ = false;
    const bool leftWon = left_.ShipsAfloat() > 0 && !left_.LostLastGame();
    const bool rightWon = right_.ShipsAfloat() > 0 && !right_.LostLastGame();
    if (leftWon == rightWon) {
        Violation(leftWon ? QStringLiteral("both sides won") : QStringLiteral("neither side won"));
        winner_ = -1;
        return;
    }
    winner_ = leftWon ? 0 : 1;
}

}  // namespace karvel
