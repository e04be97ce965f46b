#pragma once

#include <QString>
#include <QStringList>

#include "players/TPlayerObserver.h"

namespace karvel {

class TKVPlayer;
class TKVPole;

// Watches one game of two players and records every break of the rules: a shot at an own or
// unowned cell in the attack stage, a stage change the protocol does not allow, part states that
// disagree with the recounted strength, and a game that ends with both or neither side winning.
class TSimReferee : public TPlayerObserver {
public:
    TSimReferee(TKVPlayer& left, TKVPlayer& right);

    void BeginGame(const TKVPole& field);
    void MoveStarted(TKVPlayer& player, int row, int column, int button, std::uint8_t stage) override;
    void StageChanged(TKVPlayer& player, std::uint8_t from, std::uint8_t to) override;

    // After a scheduler step: checks the fleets when a move happened since the last check.
    void AfterStep();
    // Both players are idle again: checks that exactly one side won.
    void EndGame();
    // The game broke off; the next one starts from scratch.
    void Abandon() { started_ = false; }
    void Violation(const QString& text);

    // Moves in the attack and kill-own-ship stages, both sides, this game.
    int Shots() const { return shots_[0] + shots_[1]; }
    // Moves the side made in the attack stage this game.
    int AttackShots(int side) const { return attackShots_[side]; }
    int PlacementTries() const { return placementTries_; }
    bool Over() const;
    bool Started() const { return started_; }
    // 0 left, 1 right, -1 none or both.
    int Winner() const { return winner_; }
    int ViolationCount() const { return violationCount_; }
    const QStringList& ViolationTexts() const { return texts_; }

private:
    int SideOf(const TKVPlayer& player) const;
    void CheckFleet(const TKVPlayer& player);

    TKVPlayer& left_;
    TKVPlayer& right_;
    const TKVPole* field_ = nullptr;
    int shots_[2] = {0, 0};
    int attackShots_[2] = {0, 0};
    int placementTries_ = 0;
    bool moved_ = false;
    bool started_ = false;
    int winner_ = -1;
    int violationCount_ = 0;
    QStringList texts_;
};

}  // namespace karvel
