#pragma once

#include <QStringList>

#include "platform/TGameRandom.h"
#include "platform/TThreadedTimer.h"
#include "players/TKVPlayer.h"

namespace karvel {

// The computer opponent: places by random tries on a 12 ms timer, then shoots every 500 ms from
// its own target lists. From level 2 up it sometimes looks whether a chosen cell is empty water
// and, if so, chooses again.
class TKVComputerPlayer : public TKVPlayer {
public:
    static constexpr int PlacementInterval = 12;
    static constexpr int ShotInterval = 500;
    // Failed placement tries in a row after which the computer looks whether the object it holds
    // can stand anywhere at all.
    static constexpr int StuckPlacementTries = 1000;

    // random is the game's one generator; it must outlive the player.
    TKVComputerPlayer(TScheduler& scheduler, TGameRandom& random);
    ~TKVComputerPlayer() override;

    void StopTimers();
    // Also stops both timers and forgets the priority cells.
    void Reset() override;

    void PlacementTick();
    void ShotTick();
    void FollowHit();
    void ExcludeAroundKill();

    const QStringList& Candidates() const { return candidates_; }
    const QStringList& Priority() const { return priority_; }
    // For tests: put the lists into a known state.
    void SetTargetLists(const QStringList& candidates, const QStringList& priority);
    int ShotCounter() const { return shotCounter_; }
    bool MustKillOwnShip() const { return mustKillOwnShip_; }
    const TThreadedTimer& PlacementTimer() const { return placementTimer_; }
    const TThreadedTimer& ShotTimer() const { return shotTimer_; }

protected:
    void DoPlacementStart() override;
    void DoPlacementEnd() override;
    void DoTurn(int reason) override;
    void DoKillOwnShip() override;
    void DoHoldField() override {}
    void DoGameOver() override {}

private:
    // True when some position of the rows and columns the tries cover, in either orientation,
    // lets the object stand. Previews only; a hidden object draws nothing.
    bool CanStandAnywhere(TKVShipGameObject& object);
    // Takes every placed object off the field again, so placement starts afresh.
    void LiftPlacedObjects();
    // Takes entry index of from, removing it there and, when present, from other.
    QString TakeEntry(QStringList& from, int index, QStringList& other);
    void RemoveFromBoth(const QString& cell);
    // The cell to sink after a mine; false when no ship of its own is afloat.
    bool OwnShipTarget(int& row, int& column);
    // The next shot from the lists; false when there is nothing left to shoot at.
    bool ChooseTarget(int& row, int& column);
    bool LastShot(int& row, int& column) const;

    TGameRandom& random_;
    TThreadedTimer placementTimer_;
    TThreadedTimer shotTimer_;
    // The shot timer's tag: counts every shot tick of the run, never reset.
    int shotCounter_ = 0;
    int failedPlacementTries_ = 0;
    QStringList candidates_;
    QStringList priority_;
    bool mustKillOwnShip_ = false;
};

}  // namespace karvel
