#include "players/TKVPlayer.h"

#include "definitions/ConfigLines.h"
#include "field/TAnimationGameObject.h"
#include "field/TFieldHost.h"
#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"
#include "players/TPeerLink.h"
#include "players/TPlayerObserver.h"

namespace karvel {

namespace {
constexpr int MaxLevel = 7;
// Both sides see themselves on the left: the peer's column 0 is our column 11 and back.
constexpr int MirrorOffset = 11;
}  // namespace

TKVPlayer::TKVPlayer(TScheduler& scheduler, TPlayerKind kind)
    : TPlayer(scheduler), checkAroundTimer_(scheduler), kind_(kind), isLocal_(kind == pkHuman) {
    checkAroundTimer_.SetInterval(CheckAroundInterval);
    checkAroundTimer_.SetOnTimer([this] { CheckAroundTick(); });
}

TKVPlayer::~TKVPlayer() {
    checkAroundTimer_.SetEnabled(false);
    for (auto& animation : animations_) animation.reset();
    ClearObjects();
}

void TKVPlayer::AddAnimation(std::unique_ptr<TAnimationGameObject> animation) {
    if (!animation || animationCount_ >= MaxAnimations) return;
    animations_[animationCount_++] = std::move(animation);
}

TAnimationGameObject* TKVPlayer::Animation(int slot) const {
    if (slot < 0 || slot > MaxAnimations) return nullptr;
    return animations_[slot].get();
}

void TKVPlayer::Reset() {
    checkAroundQueue_.clear();
    checkAroundTimer_.SetEnabled(false);
    for (auto& animation : animations_) animation.reset();
    animationCount_ = 0;
    // The objects go away with ClearObjects; nothing may keep pointing at one of them.
    currentObject_ = nullptr;
    ClearObjects();
    // The counts described the objects just freed.
    shipsAfloat_ = 0;
    remainingStrength_ = 0;
    totalStrength_ = 0;
}

void TKVPlayer::NewGame(TKVPole* field, TKVPlayer* opponent, const QString& name, int wins, bool checkAround, int level,
                        bool loaded) {
    field_ = field;
    opponent_ = opponent;

    if (level >= 1) {
        level_ = level;
    } else if (level == -1) {
        level_ = 1;
    } else if (loaded && level_ >= 1) {
        // A saved level is already the next game's: the loss that raised it is counted in it.
        lostLastGame_ = false;
    } else if (lostLastGame_ || level_ == 0) {
        if (level_ < MaxLevel) ++level_;
        lostLastGame_ = false;
    }
    if (kind_ == pkNetwork) level_ = 0;

    if (loaded) {
        name_ = name;
        startTime_ = Now();
        wins_ = wins;
    } else if (!name.isEmpty() && name != name_) {
        name_ = name;
        startTime_ = Now();
        // A new opponent starts a new match.
        wins_ = 0;
        if (opponent_) opponent_->wins_ = 0;
    } else if (name.isEmpty() && name_.isEmpty()) {
        startTime_ = Now();
    }
    if (!loaded && wins > 0) wins_ = wins;
    if (name_.isEmpty()) name_ = QStringLiteral("Noname");

    currentObject_ = nullptr;
    shotList_.clear();
    SetStage(psIdle);
    checkAroundEnabled_ = checkAround;
}

void TKVPlayer::SetStage(TPlayerStage stage) {
    const TPlayerStage from = stage_;
    stage_ = stage;
    if (observer_) observer_->StageChanged(*this, from, stage);
    if (field_)
        field_->ShowPlayerStatus(this, name_, level_, ElapsedTime(), ScoreText(), Percent(), shipsAfloat_, stage_);
}

void TKVPlayer::CountFleet() {
    shipsAfloat_ = 0;
    remainingStrength_ = 0;
    totalStrength_ = 0;
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) {
        const TKVShipGameObject& object = *objects_[slot];
        if (object.IsMine()) continue;
        const int size = object.PartCount();
        if (object.IsPlaced()) {
            if (object.GetState() == ssIntact) {
                ++shipsAfloat_;
                remainingStrength_ += size;
            } else if (object.GetState() == ssDamaged) {
                ++shipsAfloat_;
                remainingStrength_ += size - object.HitPartCount();
            }
        }
        totalStrength_ += size;
    }
}

void TKVPlayer::Recount() {
    CountFleet();
    if (field_)
        field_->ShowPlayerStatus(this, name_, level_, ElapsedTime(), ScoreText(), Percent(), shipsAfloat_, stage_);
}

int TKVPlayer::Percent() const {
    if (totalStrength_ <= 0) return 0;
    // Exact integer rounding, a half going to the even neighbour: 12.5 gives 12, 13.5 gives 14.
    const long long numerator = static_cast<long long>(remainingStrength_) * 100;
    const long long quotient = numerator / totalStrength_;
    const long long twiceRemainder = 2 * (numerator % totalStrength_);
    if (twiceRemainder > totalStrength_ || (twiceRemainder == totalStrength_ && quotient % 2 != 0))
        return static_cast<int>(quotient + 1);
    return static_cast<int>(quotient);
}

QString TKVPlayer::ScoreText() const {
    const int theirs = opponent_ ? opponent_->wins_ : 0;
    QString text = wins_ < 10 ? QStringLiteral(" ") : QString();
    return text + QString::number(wins_) + QLatin1Char(':') + QString::number(theirs);
}

void TKVPlayer::BeginPlacement() {
    if (stage_ != psIdle) return;
    SetStage(psSetShips);
    DoPlacementStart();
}

void TKVPlayer::FinishPlacement() {
    SetStage(psWaitForEnemy);
    DoPlacementEnd();
    PlayCue(isLocal_ ? scSetAllLeft : scSetAllRight);
    // Whoever finishes placing first shoots first.
    if (opponent_) opponent_->OpponentFinishedPlacing();
    if (opponent_ && opponent_->stage_ == psWaitForEnemy && PassesFirstTurnNow()) opponent_->BeginTurn(trTurnPassed);
}

void TKVPlayer::BeginTurn(int reason) {
    if (stage_ != psWaitForEnemy) return;
    SetStage(psAttack);
    DoTurn(reason);
}

void TKVPlayer::CountResult() {
    SetStage(psIdle);
    // Counted afresh: the winner's own fleet may not have been recounted since its last change.
    CountFleet();
    if (shipsAfloat_ > 0) {
        ++wins_;
        lostLastGame_ = false;
    } else {
        lostLastGame_ = true;
    }
}

void TKVPlayer::FinishGame() {
    CountResult();
    Recount();
    DoGameOver();
}

void TKVPlayer::FinishGameWith(TKVPlayer* opponent) {
    // Both sides count the result and show it before either announces it: "You lose" opens over
    // the new score, not the old one.
    CountResult();
    if (opponent) opponent->CountResult();
    Recount();
    if (opponent) opponent->Recount();
    DoGameOver();
    if (opponent) opponent->DoGameOver();
}

int TKVPlayer::RevealFleet() {
    int drawn = 0;
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot)
        if (!objects_[slot]->IsMine()) drawn += objects_[slot]->RevealIntactParts();
    return drawn;
}

void TKVPlayer::PlayCue(int cue) const {
    if (field_) field_->Host().PlaySoundCue(cue);
}

void TKVPlayer::AppendShot(int row, int column) { shotList_.append(TPole::CellText(row, column)); }

void TKVPlayer::Splash(int row, int column) {
    TAnimationGameObject* animation = AnimationForRelief(field_->ReliefTypeAt(row, column));
    if (!animation) return;
    animation->Stop();
    field_->PlaceAnimation(animation, row, column);
    animation->Play();
}

void TKVPlayer::Move(int row, int column, int button) {
    if (observer_) observer_->MoveStarted(*this, row, column, button, stage_);
    // Every move the peer must replay goes out; only turning an object while placing stays local
    // (the placement notice carries the orientation). Other buttons shoot and place like the left.
    const bool turnsOnly = stage_ == psSetShips && button == 1;
    if (!turnsOnly && opponent_ && opponent_->kind_ == pkNetwork) {
        if (stage_ == psSetShips && currentObject_)
            SendMoveToPeer(row, column, cakPlace, currentObject_->GetName(), currentObject_->Orientation());
        else SendMoveToPeer(row, column, cakCell, QString(), 0);
    }
    if (!field_) return;
    switch (stage_) {
        case psSetShips:
            MoveSetShips(row, column, button);
            break;
        case psAttack:
            MoveAttack(row, column);
            break;
        case psKillOwnShip:
            MoveKillOwnShip(row, column);
            break;
        default:
            break;
    }
}

void TKVPlayer::MoveSetShips(int row, int column, int button) {
    TKVShipGameObject* object = currentObject_;
    // A peer's placement that named no unplaced object.
    if (!object) return;
    if (button == 1) {
        if (object->CanRotate()) object->Rotate();
        field_->PreviewObject(object, row, column);
    } else {
        field_->PreviewObject(object, row, column);
        if (object->GetState() == ssMayStay) {
            field_->PlaceObject(object, row, column);
            if (isLocal_) {
                PlayCue(object->IsMine() ? scMineSet : scSeted);
                field_->Host().LayoutObjectButtons();
            }
        }
        Recount();
        if (opponent_) opponent_->Recount();
    }
    currentObject_ = NextObjectToPlace(object->GetName());
    if (!currentObject_) FinishPlacement();
    else if (isLocal_) field_->SelectObject(currentObject_);
}

void TKVPlayer::MoveAttack(int row, int column) {
    if (!field_->Cell(row, column) || field_->IsOwnOrFreeCell(this, row, column)) {
        DoTurn(trRepeat);
        return;
    }
    switch (field_->ShootAt(this, row, column, false)) {
        case srMiss:
            AppendShot(row, column);
            Splash(row, column);
            SetStage(psWaitForEnemy);
            if (isLocal_) {
                field_->BeginWaiting();
                PlayCue(scEmptyLeft);
            } else {
                PlayCue(scEmptyRight);
            }
            if (opponent_) opponent_->BeginTurn(trTurnPassed);
            break;
        case srHit:
            AppendShot(row, column);
            if (opponent_) opponent_->Recount();
            PlayCue(isLocal_ ? scHitLeft : scHitRight);
            DoTurn(trHit);
            break;
        case srDestroyed:
            AppendShot(row, column);
            if (opponent_) opponent_->Recount();
            PlayCue(isLocal_ ? scKillLeft : scKillRight);
            if (kind_ == pkHuman) CheckAround(row, column);
            if (opponent_ && opponent_->IsDefeated()) {
                FinishGameWith(opponent_);
            } else {
                DoTurn(trDestroyed);
            }
            break;
        case srMineExploded:
            AppendShot(row, column);
            PlayCue(isLocal_ ? scMineLeft : scMineRight);
            if (kind_ == pkHuman) {
                field_->BeginWaiting();
                CheckAround(row, column);
            }
            if (opponent_) opponent_->Recount();
            SetStage(psKillOwnShip);
            DoKillOwnShip();
            break;
        case srInvalid:
            if (isLocal_) PlayCue(scError);
            DoTurn(trRepeat);
            break;
    }
    Recount();
}

void TKVPlayer::MoveKillOwnShip(int row, int column) {
    if (!field_->IsOwnOrFreeCell(this, row, column)) return;
    // Each shot at an own ship counts for the opponent, as its own hit or kill.
    switch (field_->ShootAt(this, row, column, true)) {
        case srHit:
            if (opponent_) opponent_->AppendShot(row, column);
            PlayCue(isLocal_ ? scHitLeft : scHitRight);
            Recount();
            SetStage(psWaitForEnemy);
            if (opponent_) opponent_->BeginTurn(trHit);
            break;
        case srDestroyed:
            PlayCue(isLocal_ ? scKillLeft : scKillRight);
            if (opponent_) opponent_->AppendShot(row, column);
            Recount();
            if (opponent_ && opponent_->kind_ == pkHuman) opponent_->CheckAround(row, column);
            if (IsDefeated()) {
                FinishGameWith(opponent_);
            } else {
                SetStage(psWaitForEnemy);
                if (opponent_) opponent_->BeginTurn(trDestroyed);
            }
            break;
        case srInvalid:
            if (isLocal_) PlayCue(scError);
            DoTurn(trRepeat);
            break;
        default:
            // An empty cell or an own mine: the player must choose again.
            break;
    }
    Recount();
}

TKVShipGameObject* TKVPlayer::NextObjectToPlace(const QString& typeName) const {
    if (!typeName.isEmpty()) {
        bool seen = false;
        for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) {
            TKVShipGameObject* object = objects_[slot].get();
            if (!seen && object->GetName() == typeName) seen = true;
            if (seen && !object->IsPlaced()) return object;
        }
    }
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) {
        if (!objects_[slot]->IsPlaced()) return objects_[slot].get();
    }
    return nullptr;
}

void TKVPlayer::SelectObjectToPlace(const QString& typeName, int orientation) {
    currentObject_ = NextObjectToPlace(typeName);
    if (!currentObject_) return;
    if (currentObject_->Orientation() != orientation) currentObject_->Rotate();
    if (field_) field_->SelectObject(currentObject_);
}

void TKVPlayer::CheckAround(int row, int column) {
    if (!checkAroundEnabled_ || !field_) return;
    QStringList around;
    field_->CellsAroundObject(row, column, around);
    for (const QString& cell : around) {
        if (!shotList_.contains(cell)) checkAroundQueue_.append(cell);
    }
    if (!checkAroundTimer_.Enabled()) {
        checkAroundTimer_.SetInterval(CheckAroundFirstDelay);
        checkAroundTimer_.SetEnabled(true);
    }
}

void TKVPlayer::CheckAroundTick() {
    checkAroundTimer_.SetInterval(CheckAroundInterval);
    if (checkAroundQueue_.isEmpty()) {
        checkAroundTimer_.SetEnabled(false);
        return;
    }
    const QString cell = checkAroundQueue_.takeFirst();
    if (!field_) return;
    int row = 0, column = 0;
    SplitNumberPair(cell, row, column);
    Splash(row, column);
}

TAnimationGameObject* TKVPlayer::AnimationForRelief(int relief) const {
    TAnimationGameObject* found = nullptr;
    for (int slot = 0; slot < animationCount_; ++slot) {
        if (animations_[slot] && animations_[slot]->PlaysOnRelief(relief)) found = animations_[slot].get();
    }
    return found;
}

TKVPlayer::SaveInfo TKVPlayer::GetSaveInfo() const {
    SaveInfo info;
    info.name = name_;
    info.wins = wins_;
    info.level = lostLastGame_ && level_ < MaxLevel ? level_ + 1 : level_;
    return info;
}

void TKVPlayer::SendMoveToPeer(int row, int column, std::uint8_t actionKind, const QString& typeName, int orientation) {
    const int mirrored = column < MirrorOffset ? column + MirrorOffset : column - MirrorOffset;
    if (peerLink_)
        peerLink_->SendCellMessage(row, mirrored, actionKind, typeName, static_cast<std::uint8_t>(orientation));
}

void TKVPlayer::ApplyPeerMove(int row, int column, std::uint8_t actionKind, const QString& typeName, int orientation) {
    // Coordinates come from the wire: anything off every possible grid is dropped here, the rest is
    // checked by the field.
    if (row < 0 || column < 0 || row >= kMaxFieldSide || column >= kMaxFieldSide) return;
    if (actionKind == cakPlace && stage_ == psSetShips) currentObject_ = FindObjectForPeer(typeName, orientation);
    Move(row, column, 0);
}

TKVShipGameObject* TKVPlayer::FindObjectForPeer(const QString& typeName, int orientation) {
    const QString turnedName = typeName + QLatin1Char('r');
    const int wanted = orientation != 0 ? 1 : 0;
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) {
        TKVShipGameObject* object = objects_[slot].get();
        if (object->GetName() != typeName && object->GetName() != turnedName) continue;
        if (object->IsPlaced() || object->GetState() > ssMayStay) continue;
        // Turned both ways: an earlier refused try may have left this copy turned.
        if (object->Orientation() != wanted) object->Rotate();
        return object;
    }
    return nullptr;
}

}  // namespace karvel
