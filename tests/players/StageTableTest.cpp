#include <gtest/gtest.h>
#include <set>

#include "PlayerTestBed.h"
#include "definitions/ConfigLines.h"
#include "players/TPlayerObserver.h"

namespace karvel::test {
namespace {

class StageRecorder : public TPlayerObserver {
public:
    void MoveStarted(TKVPlayer&, int, int, int, std::uint8_t) override {}
    void StageChanged(TKVPlayer&, std::uint8_t from, std::uint8_t to) override { seen.insert({from, to}); }
    std::set<std::pair<int, int>> seen;
};

// A whole game, the human shooting the enemy area row by row and sinking its own ships in order
// after a mine, against the computer at level 4: every stage change is one the protocol makes.
TEST(StageTable, AWholeGameMakesOnlyTheChangesOfTheTable) {
    PlayerTestBed bed(StandardFleet(true));
    StageRecorder recorder;
    bed.human.SetObserver(&recorder);
    bed.computer.SetObserver(&recorder);
    bed.NewGame(true, 4);
    bed.BeginPlacement();
    bed.Place(bed.human, {{0, 0, 0},
                          {2, 0, 0},
                          {2, 5, 0},
                          {4, 0, 0},
                          {4, 4, 0},
                          {4, 7, 0},
                          {6, 0, 0},
                          {6, 2, 0},
                          {6, 4, 0},
                          {6, 6, 0},
                          {8, 0, 0},
                          {8, 2, 0}});
    ASSERT_EQ(bed.human.GetStage(), psWaitForEnemy);

    const QStringList enemy = CellsOf(11, 20);
    const QStringList own = CellsOf(0, 9);
    int next = 0;
    for (int guard = 0; guard < 100000 && !(bed.human.GetStage() == psIdle && bed.computer.GetStage() == psIdle);
         ++guard) {
        if (bed.human.GetStage() == psAttack && next < enemy.size()) {
            int row = 0, column = 0;
            SplitNumberPair(enemy[next++], row, column);
            bed.human.Move(row, column, 0);
        } else if (bed.human.GetStage() == psKillOwnShip) {
            for (const QString& cell : own) {
                int row = 0, column = 0;
                SplitNumberPair(cell, row, column);
                bed.human.Move(row, column, 0);
                if (bed.human.GetStage() != psKillOwnShip) break;
            }
        } else if (!bed.scheduler.Step()) {
            break;
        }
    }
    ASSERT_EQ(bed.human.GetStage(), psIdle);
    ASSERT_EQ(bed.computer.GetStage(), psIdle);
    EXPECT_NE(bed.human.LostLastGame(), bed.computer.LostLastGame());

    const std::set<std::pair<int, int>> table = {
        {psIdle, psIdle},           {psIdle, psSetShips},     {psSetShips, psWaitForEnemy},
        {psWaitForEnemy, psAttack}, {psWaitForEnemy, psIdle}, {psAttack, psWaitForEnemy},
        {psAttack, psKillOwnShip},  {psAttack, psIdle},       {psKillOwnShip, psWaitForEnemy},
        {psKillOwnShip, psIdle},
    };
    for (const auto& change : recorder.seen)
        EXPECT_TRUE(table.count(change)) << "from " << change.first << " to " << change.second;
    // The game went through placing, waiting, attacking and losing its turn.
    for (const auto& change :
         {std::pair<int, int>{psSetShips, psWaitForEnemy}, {psWaitForEnemy, psAttack}, {psAttack, psWaitForEnemy}})
        EXPECT_TRUE(recorder.seen.count(change)) << "from " << change.first << " to " << change.second;
}

}  // namespace
}  // namespace karvel::test
