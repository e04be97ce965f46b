#include "players/TKVComputerPlayer.h"

#include <algorithm>

#include "definitions/ConfigLines.h"
#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"

namespace karvel {

namespace {
// The computer's placement tries cover the ten rows and 21 columns of the usual layout.
constexpr int PlacementRows = 10;
constexpr int PlacementColumns = 21;
constexpr int MaxLevel = 7;
}  // namespace

TKVComputerPlayer::TKVComputerPlayer(TScheduler& scheduler, TGameRandom& random)
    : TKVPlayer(scheduler, pkComputer), random_(random), placementTimer_(scheduler), shotTimer_(scheduler) {
    placementTimer_.SetInterval(PlacementInterval);
    placementTimer_.SetOnTimer([this] { PlacementTick(); });
    shotTimer_.SetInterval(ShotInterval);
    shotTimer_.SetOnTimer([this] { ShotTick(); });
}

TKVComputerPlayer::~TKVComputerPlayer() { StopTimers(); }

void TKVComputerPlayer::StopTimers() {
    placementTimer_.SetEnabled(false);
    shotTimer_.SetEnabled(false);
}

void TKVComputerPlayer::Reset() {
    // A tick must never reach objects that Reset frees.
    StopTimers();
    priority_.clear();
    TKVPlayer::Reset();
}

void TKVComputerPlayer::SetTargetLists(const QStringList& candidates, const QStringList& priority) {
    candidates_ = candidates;
    priority_ = priority;
}

void TKVComputerPlayer::DoPlacementStart() {
    failedPlacementTries_ = 0;
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) objects_[slot]->SetHidden(true);
    currentObject_ = NextObjectToPlace(QString());
    placementTimer_.SetEnabled(true);
}

void TKVComputerPlayer::DoPlacementEnd() {
    placementTimer_.SetEnabled(false);
    if (!field_) return;
    field_->TargetCells(this, candidates_);
    field_->ComputerPlacementDone();
}

void TKVComputerPlayer::DoTurn(int reason) {
    if (reason == trDestroyed) ExcludeAroundKill();
    else if (reason == trHit) FollowHit();
    mustKillOwnShip_ = false;
    if (field_) field_->ComputerTurn();
    shotTimer_.SetEnabled(true);
}

void TKVComputerPlayer::DoKillOwnShip() {
    mustKillOwnShip_ = true;
    shotTimer_.SetEnabled(true);
}

void TKVComputerPlayer::PlacementTick() {
    const int row = random_.Below(PlacementRows);
    const int column = random_.Below(PlacementColumns);
    const int button = currentObject_ && currentObject_->CanRotate() ? random_.Below(2) : 0;
    TKVShipGameObject* tried = currentObject_;
    Move(row, column, button);
    if (stage_ != psSetShips || !tried) return;
    if (tried->IsPlaced()) {
        failedPlacementTries_ = 0;
        return;
    }
    if (++failedPlacementTries_ < StuckPlacementTries) return;
    failedPlacementTries_ = 0;
    // Random tries can fill the area so that the rest no longer fits; without a way back the game
    // would never start. An allotment that fits nowhere at all keeps trying, as before.
    if (currentObject_ && !CanStandAnywhere(*currentObject_)) {
        LiftPlacedObjects();
        currentObject_ = NextObjectToPlace(QString());
    }
}

bool TKVComputerPlayer::CanStandAnywhere(TKVShipGameObject& object) {
    if (!field_) return false;
    const int turns = object.CanRotate() ? 2 : 1;
    for (int turn = 0; turn < turns; ++turn) {
        if (turn > 0) object.Rotate();
        for (int row = 0; row < PlacementRows; ++row) {
            for (int column = 0; column < PlacementColumns; ++column) {
                field_->PreviewObject(&object, row, column);
                if (object.GetState() == ssMayStay) return true;
            }
        }
    }
    if (turns > 1) object.Rotate();
    return false;
}

void TKVComputerPlayer::LiftPlacedObjects() {
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) {
        TKVShipGameObject& object = *objects_[slot];
        if (!object.IsPlaced()) continue;
        for (int part = 0; part < object.PartCount(); ++part) {
            TPoleCell* cell = object.PartCell(part);
            if (cell && cell->Object() == &object) cell->AttachObject(nullptr, -1);
            object.SetPartCell(part, nullptr);
        }
        object.SetState(ssCannotStay);
    }
    Recount();
}

void TKVComputerPlayer::ShotTick() {
    ++shotCounter_;
    shotTimer_.SetEnabled(false);
    int row = -1, column = -1;
    if (mustKillOwnShip_) {
        mustKillOwnShip_ = false;
        if (!OwnShipTarget(row, column)) return;
    } else if (!ChooseTarget(row, column)) {
        return;
    }
    Move(row, column, 0);
}

bool TKVComputerPlayer::OwnShipTarget(int& row, int& column) {
    TKVShipGameObject* target = nullptr;
    bool anyAfloat = false;
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) {
        TKVShipGameObject* object = objects_[slot].get();
        if (object->IsMine()) continue;
        if (object->GetState() == ssDamaged) {
            target = object;
            break;
        }
        if (object->GetState() == ssIntact) anyAfloat = true;
    }
    if (!target) {
        // Random slots until one holds a ship afloat; checked first, so this always ends.
        if (!anyAfloat) return false;
        while (!target) {
            TKVShipGameObject* object = objects_[random_.Below(MaxObjects)].get();
            if (object && !object->IsMine() && (object->GetState() == ssIntact || object->GetState() == ssDamaged))
                target = object;
        }
    }
    row = -1;
    column = -1;
    target->LastIntactPartCell(row, column);
    return row >= 0 && column >= 0;
}

QString TKVComputerPlayer::TakeEntry(QStringList& from, int index, QStringList& other) {
    const QString cell = from.takeAt(index);
    other.removeOne(cell);
    return cell;
}

void TKVComputerPlayer::RemoveFromBoth(const QString& cell) {
    candidates_.removeOne(cell);
    priority_.removeOne(cell);
}

bool TKVComputerPlayer::ChooseTarget(int& row, int& column) {
    QString cell;
    if (!priority_.isEmpty()) {
        cell = TakeEntry(priority_, random_.Below(static_cast<int>(priority_.size())), candidates_);
    } else if (!candidates_.isEmpty()) {
        cell = TakeEntry(candidates_, random_.Below(static_cast<int>(candidates_.size())), priority_);
        // A saved game may carry any level; the divisor never drops below 1.
        const int divisor = std::max(1, 8 - std::min(level_, MaxLevel));
        if (level_ > 1 && shotCounter_ % divisor == 0 && !candidates_.isEmpty() && field_) {
            int r = 0, c = 0;
            SplitNumberPair(cell, r, c);
            if (!field_->HasObjectAt(r, c))
                cell = TakeEntry(candidates_, random_.Below(static_cast<int>(candidates_.size())), priority_);
        }
    } else {
        // Both lists ran dry (a shape whose own diagonals were struck out, for one): fall back to
        // every enemy cell not yet counted as shot.
        if (!field_) return false;
        field_->TargetCells(this, candidates_);
        candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(),
                                         [this](const QString& c) { return shotList_.contains(c); }),
                          candidates_.end());
        if (candidates_.isEmpty()) return false;
        cell = TakeEntry(candidates_, random_.Below(static_cast<int>(candidates_.size())), priority_);
    }
    SplitNumberPair(cell, row, column);
    return true;
}

bool TKVComputerPlayer::LastShot(int& row, int& column) const {
    if (shotList_.isEmpty()) return false;
    SplitNumberPair(shotList_.last(), row, column);
    return true;
}

void TKVComputerPlayer::FollowHit() {
    int r = 0, c = 0;
    if (!LastShot(r, c)) return;
    // Ships never touch, so the diagonals of a hit are water.
    RemoveFromBoth(TPole::CellText(r + 1, c + 1));
    if (r > 0 && c > 0) RemoveFromBoth(TPole::CellText(r - 1, c - 1));
    if (c > 0) RemoveFromBoth(TPole::CellText(r + 1, c - 1));
    if (r > 0) RemoveFromBoth(TPole::CellText(r - 1, c + 1));

    auto consider = [this](int row, int column) {
        const QString cell = TPole::CellText(row, column);
        if (candidates_.contains(cell) && !priority_.contains(cell)) priority_.append(cell);
    };
    consider(r + 1, c);
    if (r > 0) consider(r - 1, c);
    if (c > 0) consider(r, c - 1);
    consider(r, c + 1);
}

void TKVComputerPlayer::ExcludeAroundKill() {
    int r = 0, c = 0;
    if (!LastShot(r, c) || !field_) return;
    QStringList around;
    field_->CellsAroundObject(r, c, around);
    for (const QString& cell : around) RemoveFromBoth(cell);
}

}  // namespace karvel
