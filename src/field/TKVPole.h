#pragma once

#include "field/TPole.h"

namespace karvel {

// The naval battle field: the rules of placing and shooting, the stage hooks that switch cursors
// and the main window's placing mode, and the players' status lines.
// Player 0 is always the local human, player 1 the opponent.
class TKVPole : public TPole {
public:
    TKVPole(TFieldHost& host, TScheduler& scheduler, const QString& skinFolder);
    ~TKVPole() override;

    // player 0 := human, player 1 := opponent, then BuildField. Called after ClearField.
    void Setup(const QString& fieldFile, TFieldOwner* human, const QImage& background, const QString& bitmapsFile,
               const QString& kindsFile, const QString& allotmentsFile, int originX, int originY,
               TFieldOwner* opponent);

    bool CanPreviewAt(int row, int column) override;
    void SelectObject(TKVShipGameObject* object) { selected_ = object; }

    // The shooter takes no part in the decision.
    TShotResult ShootAt(const TFieldOwner* player, int row, int column, bool ownShipsOnly);
    // Empties list and adds "row,column" of every cell with an owner other than player, row by row.
    void TargetCells(const TFieldOwner* player, QStringList& list) const;

    // Stage hooks of the human player.
    void BeginPlacing(TFieldOwner* player);
    void EndPlacing();
    void BeginAttack();
    void BeginWaiting();
    // Shows the mine notice and returns when it is closed.
    void BeginKillOwnShip();
    void GameOver(TFieldOwner* player, bool won);
    // The computer player's hooks; nothing to do on the field.
    void ComputerPlacementDone() {}
    void ComputerTurn() {}

    // elapsedTime is a fraction of a day; stage a TPlayerStage number.
    void ShowPlayerStatus(const TFieldOwner* player, const QString& name, int level, double elapsedTime,
                          const QString& scoreText, int percent, int shipsAfloat, int stage);

    static QString StageText(int stage);
    // The elapsed time as the status line shows it: h:mm:ss, made at least 8 characters with a
    // leading "0"; hours go on past 24.
    static QString ElapsedText(double elapsedTime);
};

}  // namespace karvel
