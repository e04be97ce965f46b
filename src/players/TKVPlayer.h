#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/TThreadedTimer.h"
#include "players/PlayerTypes.h"
#include "players/TPlayer.h"

namespace karvel {

class TAnimationGameObject;
class TKVPole;
class TPeerLink;
class TPlayerObserver;

// The naval battle player: the stage machine of one side, its fleet statistics and Move, the one
// way every move of every kind of player is made. Subclasses fill the six hooks.
class TKVPlayer : public TPlayer {
public:
    static constexpr int MaxAnimations = 100;
    static constexpr int CheckAroundFirstDelay = 1500;
    static constexpr int CheckAroundInterval = 100;

    TKVPlayer(TScheduler& scheduler, TPlayerKind kind);
    ~TKVPlayer() override;

    void AddAnimation(std::unique_ptr<TAnimationGameObject> animation) override;
    virtual void Reset();
    // level: >= 1 fixed, 0 Auto, -1 restart Auto at level 1.
    void NewGame(TKVPole* field, TKVPlayer* opponent, const QString& name, int wins, bool checkAround, int level,
                 bool loaded);

    void SetStage(TPlayerStage stage);
    void Recount();

    void BeginPlacement();
    void FinishPlacement();
    void BeginTurn(int reason);
    // The end of this player's game: the result counted and shown, then announced.
    void FinishGame();
    // The end of the game for both sides, each result counted and shown before either is announced.
    void FinishGameWith(TKVPlayer* opponent);

    // button: 0 left, 1 right (turns the object while placing), 2 middle.
    void Move(int row, int column, int button);

    bool IsDefeated() const { return remainingStrength_ <= 0; }
    TKVShipGameObject* NextObjectToPlace(const QString& typeName) const;
    void SelectObjectToPlace(const QString& typeName, int orientation);

    void CheckAround(int row, int column);
    void CheckAroundTick();
    // Shows where this player's ships stood: every part never hit is drawn as an intact ship's
    // part, whether or not the fleet is hidden. Returns the parts drawn.
    int RevealFleet();
    TAnimationGameObject* AnimationForRelief(int relief) const;

    struct SaveInfo {
        QString name;
        int wins = 0;
        int level = 0;
    };
    SaveInfo GetSaveInfo() const;

    TPlayerStage GetStage() const override { return stage_; }
    TPlayerKind GetKind() const { return kind_; }
    void SetLevel(int level) { level_ = level; }
    void SetCheckAround(bool on) { checkAroundEnabled_ = on; }

    // The first turn after placement: false keeps it from passing at once, for an opponent that
    // must settle it with a peer first. Told, too, when the opponent has placed its whole fleet.
    virtual bool PassesFirstTurnNow() { return true; }
    virtual void OpponentFinishedPlacing() {}

    void SendMoveToPeer(int row, int column, std::uint8_t actionKind, const QString& typeName, int orientation);
    void ApplyPeerMove(int row, int column, std::uint8_t actionKind, const QString& typeName, int orientation);
    TKVShipGameObject* FindObjectForPeer(const QString& typeName, int orientation);

    // Links to the world outside the game model; neither is owned, each may be null.
    void SetPeerLink(TPeerLink* link) { peerLink_ = link; }
    void SetObserver(TPlayerObserver* observer) { observer_ = observer; }

    int Level() const { return level_; }
    bool IsLocal() const { return isLocal_; }
    bool LostLastGame() const { return lostLastGame_; }
    int RemainingStrength() const { return remainingStrength_; }
    int TotalStrength() const { return totalStrength_; }
    int ShipsAfloat() const { return shipsAfloat_; }
    bool CheckAroundEnabled() const { return checkAroundEnabled_; }
    TKVPlayer* Opponent() const { return opponent_; }
    TKVPole* Field() const { return field_; }
    TKVShipGameObject* CurrentObject() const { return currentObject_; }
    const QStringList& ShotList() const { return shotList_; }
    const QStringList& CheckAroundQueue() const { return checkAroundQueue_; }
    const TThreadedTimer& CheckAroundTimer() const { return checkAroundTimer_; }
    int AnimationCount() const { return animationCount_; }
    TAnimationGameObject* Animation(int slot) const;

    // The texts Recount shows, for the window and for tests.
    QString ScoreText() const;
    int Percent() const;

protected:
    virtual void DoPlacementStart() = 0;
    virtual void DoPlacementEnd() = 0;
    virtual void DoTurn(int reason) = 0;
    virtual void DoKillOwnShip() = 0;
    virtual void DoHoldField() = 0;
    virtual void DoGameOver() = 0;
    // Idle, the fleet counted, the win or the loss noted.
    void CountResult();

    void PlayCue(int cue) const;
    // Plays the miss splash at a cell, the one animation the shooter owns for its relief.
    void Splash(int row, int column);
    void AppendShot(int row, int column);

    TThreadedTimer checkAroundTimer_;
    QStringList checkAroundQueue_;
    bool checkAroundEnabled_ = false;
    int remainingStrength_ = 0;
    int totalStrength_ = 0;
    TPlayerKind kind_;
    TKVPlayer* opponent_ = nullptr;
    bool isLocal_;
    int animationCount_ = 0;
    std::array<std::unique_ptr<TAnimationGameObject>, MaxAnimations + 1> animations_;
    int shipsAfloat_ = 0;
    TPlayerStage stage_ = psIdle;
    int level_ = 0;
    TKVShipGameObject* currentObject_ = nullptr;
    TKVPole* field_ = nullptr;
    bool lostLastGame_ = false;
    QStringList shotList_;

    TPeerLink* peerLink_ = nullptr;
    TPlayerObserver* observer_ = nullptr;

private:
    // The counting step of Recount, without the display.
    void CountFleet();
    void MoveSetShips(int row, int column, int button);
    void MoveAttack(int row, int column);
    void MoveKillOwnShip(int row, int column);
};

}  // namespace karvel
