#include <gtest/gtest.h>

#include "PlayerTestBed.h"
#include "field/TAnimationGameObject.h"
#include "field/TKVShipGameObject.h"

namespace karvel::test {
namespace {

class TurnProtocol : public ::testing::Test {
protected:
    TurnProtocol() : bed(SmallFleet()) {}

    // Both fleets placed, the human first, so the human attacks.
    void StartAttack(bool checkAround = false) {
        bed.NewGame(checkAround, 1);
        bed.BeginPlacement();
        bed.Place(bed.human, LeftSpots());
        bed.Place(bed.computer, RightSpots());
        ASSERT_EQ(bed.human.GetStage(), psAttack);
        bed.host.cues.clear();
        bed.host.infos.clear();
    }

    PlayerTestBed bed;
};

TEST_F(TurnProtocol, TheFirstToFinishPlacingShootsFirst) {
    for (bool humanFirst : {true, false}) {
        SCOPED_TRACE(humanFirst ? "human first" : "computer first");
        bed.NewGame();
        bed.BeginPlacement();
        EXPECT_EQ(bed.human.GetStage(), psSetShips);
        EXPECT_EQ(bed.computer.GetStage(), psSetShips);
        TKVPlayer& first = humanFirst ? static_cast<TKVPlayer&>(bed.human) : bed.computer;
        TKVPlayer& second = humanFirst ? static_cast<TKVPlayer&>(bed.computer) : bed.human;
        bed.Place(first, humanFirst ? LeftSpots() : RightSpots());
        // Nothing starts while the other side is still placing.
        EXPECT_EQ(first.GetStage(), psWaitForEnemy);
        EXPECT_EQ(second.GetStage(), psSetShips);
        bed.Place(second, humanFirst ? RightSpots() : LeftSpots());
        EXPECT_EQ(first.GetStage(), psAttack);
        EXPECT_EQ(second.GetStage(), psWaitForEnemy);
        EXPECT_TRUE(HasCue(bed.host, scSetAllLeft));
        EXPECT_TRUE(HasCue(bed.host, scSetAllRight));
        EXPECT_FALSE(bed.computer.PlacementTimer().Enabled());
        EXPECT_EQ(bed.computer.ShotTimer().Enabled(), !humanFirst);
    }
    EXPECT_EQ(bed.host.enterPlacement, 2);
    EXPECT_EQ(bed.host.leavePlacement, 2);
}

struct AttackCase {
    const char* name;
    std::vector<std::pair<int, int>> shots;
    TPlayerStage humanStage;
    TPlayerStage computerStage;
    int shotListSize;
    int lastCue;  // -1: no cue at all
};

TEST_F(TurnProtocol, EachShotResultLeadsToItsStage) {
    const AttackCase cases[] = {
        {"miss", {{9, 20}}, psWaitForEnemy, psAttack, 1, scEmptyLeft},
        {"hit", {{0, 11}}, psAttack, psWaitForEnemy, 1, scHitLeft},
        {"kill", {{2, 11}}, psAttack, psWaitForEnemy, 1, scKillLeft},
        {"mine", {{4, 11}}, psKillOwnShip, psWaitForEnemy, 1, scMineLeft},
        {"own cell", {{5, 5}}, psAttack, psWaitForEnemy, 0, -1},
        {"cell of nobody", {{5, 10}}, psAttack, psWaitForEnemy, 0, -1},
        {"off the grid", {{10, 3}}, psAttack, psWaitForEnemy, 0, -1},
        {"hit part again", {{0, 11}, {0, 11}}, psAttack, psWaitForEnemy, 1, scError},
        {"empty cell twice", {{9, 20}}, psWaitForEnemy, psAttack, 1, scEmptyLeft},
    };
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartAttack();
        for (auto [row, column] : c.shots) bed.human.Move(row, column, 0);
        EXPECT_EQ(bed.human.GetStage(), c.humanStage);
        EXPECT_EQ(bed.computer.GetStage(), c.computerStage);
        EXPECT_EQ(bed.human.ShotList().size(), c.shotListSize);
        if (c.lastCue < 0) {
            EXPECT_TRUE(bed.host.cues.empty());
        } else {
            ASSERT_FALSE(bed.host.cues.empty());
            EXPECT_EQ(bed.host.cues.back(), c.lastCue);
        }
    }
}

TEST_F(TurnProtocol, AMissMarksTheCellWithTheShootersSplash) {
    StartAttack();
    bed.human.Move(9, 20, 0);
    TAnimationGameObject* splash = bed.human.AnimationForRelief(0);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->PartCell(0), nullptr);
    EXPECT_EQ(splash->PartCell(0)->Row(), 9);
    EXPECT_EQ(splash->PartCell(0)->Column(), 20);
    EXPECT_EQ(bed.human.ShotList().last(), QStringLiteral("9,20"));
    // The computer answers 500 ms later, not before.
    EXPECT_TRUE(bed.computer.ShotTimer().Enabled());
    const int before = bed.computer.ShotCounter();
    bed.Advance(499);
    EXPECT_EQ(bed.computer.ShotCounter(), before);
    bed.Advance(1);
    EXPECT_EQ(bed.computer.ShotCounter(), before + 1);
}

TEST_F(TurnProtocol, HitsRecountTheOpponentAndShowPercentAndScore) {
    StartAttack();
    EXPECT_EQ(bed.computer.TotalStrength(), 3);
    bed.human.Move(0, 11, 0);
    EXPECT_EQ(bed.computer.RemainingStrength(), 2);
    EXPECT_EQ(bed.host.rightPercent, 67);
    EXPECT_EQ(bed.host.rightShips, QStringLiteral("2"));
    bed.human.Move(0, 12, 0);
    EXPECT_EQ(bed.computer.RemainingStrength(), 1);
    EXPECT_EQ(bed.computer.ShipsAfloat(), 1);
    EXPECT_EQ(bed.host.rightPercent, 33);
    EXPECT_EQ(bed.host.leftScore, QStringLiteral(" 0:0"));
}

TEST_F(TurnProtocol, SinkingTheLastShipEndsTheGameThoughMinesRemain) {
    StartAttack();
    for (auto [row, column] : {std::pair{0, 11}, {0, 12}, {2, 11}}) bed.human.Move(row, column, 0);
    EXPECT_EQ(bed.human.GetStage(), psIdle);
    EXPECT_EQ(bed.computer.GetStage(), psIdle);
    EXPECT_EQ(bed.human.Wins(), 1);
    EXPECT_EQ(bed.computer.Wins(), 0);
    EXPECT_FALSE(bed.human.LostLastGame());
    EXPECT_TRUE(bed.computer.LostLastGame());
    ASSERT_FALSE(bed.host.infos.empty());
    EXPECT_EQ(bed.host.infos.back().first, ikWin);
    EXPECT_EQ(bed.host.leftScore, QStringLiteral(" 1:0"));
    EXPECT_EQ(bed.host.leftStage, QStringLiteral("Game over"));
    // Further moves change nothing.
    bed.human.Move(4, 11, 0);
    EXPECT_EQ(bed.human.ShotList().size(), 3);
}

TEST_F(TurnProtocol, TheHumansHooksSetTheCursorsOfEachStage) {
    auto cursors = [this] { return std::pair{bed.field.OwnCellCursor(), bed.field.EnemyCellCursor()}; };
    bed.NewGame();
    bed.BeginPlacement();
    EXPECT_EQ(cursors(), std::pair(+crPlacing, +crBlocked));
    bed.Place(bed.human, LeftSpots());
    EXPECT_EQ(cursors(), std::pair(+crBlocked, +crBlocked));
    bed.Place(bed.computer, RightSpots());
    EXPECT_EQ(cursors(), std::pair(+crBlocked, +crAttack));
    bed.human.Move(9, 20, 0);
    EXPECT_EQ(cursors(), std::pair(+crBlocked, +crBlocked));
    bed.computer.SetTargetLists({QStringLiteral("9,9")}, {});
    bed.Advance(500);
    EXPECT_EQ(cursors(), std::pair(+crBlocked, +crAttack));
    bed.human.Move(4, 11, 0);
    EXPECT_EQ(cursors(), std::pair(+crDestroyOwnShip, +crBlocked));
}

TEST_F(TurnProtocol, MovesOutsideTheirStageDoNothing) {
    bed.NewGame();
    bed.human.Move(0, 0, 0);  // idle
    EXPECT_EQ(bed.human.GetStage(), psIdle);
    bed.human.BeginTurn(trTurnPassed);  // only from waiting
    EXPECT_EQ(bed.human.GetStage(), psIdle);
    bed.BeginPlacement();
    bed.human.BeginPlacement();  // only from idle
    EXPECT_EQ(bed.human.GetStage(), psSetShips);
    bed.human.BeginTurn(trTurnPassed);
    EXPECT_EQ(bed.human.GetStage(), psSetShips);
    bed.Place(bed.human, LeftSpots());
    bed.human.Move(0, 11, 0);  // waiting
    EXPECT_TRUE(bed.human.ShotList().isEmpty());
    EXPECT_EQ(bed.human.GetStage(), psWaitForEnemy);
}

TEST_F(TurnProtocol, HumanOnAMineMustSinkAnOwnShipAndThatCountsForTheComputer) {
    StartAttack();
    bed.human.Move(4, 11, 0);
    ASSERT_EQ(bed.human.GetStage(), psKillOwnShip);
    ASSERT_FALSE(bed.host.infos.empty());
    EXPECT_EQ(bed.host.infos.back().first, ikMine);
    EXPECT_EQ(bed.field.OwnCellCursor(), crDestroyOwnShip);
    bed.host.cues.clear();
    // An own mine, an empty own cell and an enemy cell do nothing.
    for (auto [row, column] : {std::pair{4, 0}, {9, 9}, {0, 11}}) bed.human.Move(row, column, 0);
    EXPECT_EQ(bed.human.GetStage(), psKillOwnShip);
    EXPECT_TRUE(bed.host.cues.empty());
    EXPECT_TRUE(bed.computer.ShotList().isEmpty());

    bed.computer.SetTargetLists({QStringLiteral("9,9"), QStringLiteral("1,0"), QStringLiteral("0,1")}, {});
    bed.human.Move(0, 0, 0);
    EXPECT_EQ(bed.host.cues.back(), scHitLeft);
    EXPECT_EQ(bed.human.GetStage(), psWaitForEnemy);
    EXPECT_EQ(bed.computer.GetStage(), psAttack);
    ASSERT_EQ(bed.computer.ShotList().size(), 1);
    EXPECT_EQ(bed.computer.ShotList().last(), QStringLiteral("0,0"));
    EXPECT_EQ(bed.human.RemainingStrength(), 2);
    // The computer hunts around the hit as if it had made it.
    EXPECT_EQ(bed.computer.Priority(), (QStringList{QStringLiteral("1,0"), QStringLiteral("0,1")}));
}

TEST_F(TurnProtocol, AnAlreadyHitOwnCellAsksAgainWithTheErrorCue) {
    StartAttack();
    bed.human.Move(9, 20, 0);  // miss: the computer's turn
    bed.computer.SetTargetLists({QStringLiteral("0,0")}, {});
    bed.Advance(500);  // hits the human's ship2
    ASSERT_EQ(bed.computer.ShotList().last(), QStringLiteral("0,0"));
    bed.computer.SetTargetLists({QStringLiteral("9,9")}, {});
    bed.Advance(500);  // misses
    ASSERT_EQ(bed.human.GetStage(), psAttack);
    bed.human.Move(4, 11, 0);
    ASSERT_EQ(bed.human.GetStage(), psKillOwnShip);
    bed.host.cues.clear();
    bed.human.Move(0, 0, 0);
    EXPECT_EQ(bed.human.GetStage(), psKillOwnShip);
    ASSERT_EQ(bed.host.cues.size(), 1u);
    EXPECT_EQ(bed.host.cues.back(), scError);
    EXPECT_EQ(bed.field.OwnCellCursor(), crDestroyOwnShip);

    bed.human.Move(0, 1, 0);  // sinks ship2: a kill for the computer
    EXPECT_EQ(bed.host.cues.back(), scKillLeft);
    EXPECT_EQ(bed.computer.ShotList().last(), QStringLiteral("0,1"));
    EXPECT_EQ(bed.computer.GetStage(), psAttack);
    EXPECT_EQ(bed.human.ShipsAfloat(), 1);
}

TEST_F(TurnProtocol, ComputerOnAMineSinksItsOwnShipAfterHalfASecond) {
    StartAttack();
    bed.human.Move(9, 20, 0);
    bed.computer.SetTargetLists({QStringLiteral("4,0")}, {});
    bed.Advance(500);
    ASSERT_EQ(bed.computer.GetStage(), psKillOwnShip);
    EXPECT_TRUE(bed.computer.MustKillOwnShip());
    EXPECT_EQ(bed.host.cues.back(), scMineRight);
    const int shots = static_cast<int>(bed.human.ShotList().size());
    bed.Advance(499);
    EXPECT_EQ(bed.computer.GetStage(), psKillOwnShip);
    bed.Advance(1);
    EXPECT_FALSE(bed.computer.MustKillOwnShip());
    EXPECT_EQ(bed.computer.GetStage(), psWaitForEnemy);
    EXPECT_EQ(bed.human.GetStage(), psAttack);
    ASSERT_EQ(bed.human.ShotList().size(), shots + 1);
    const QString sunk = bed.human.ShotList().last();
    // No ship was damaged, so a random ship loses its last intact part.
    EXPECT_TRUE(sunk == QStringLiteral("0,12") || sunk == QStringLiteral("2,11")) << sunk.toStdString();
    EXPECT_EQ(bed.computer.RemainingStrength(), 2);
}

TEST_F(TurnProtocol, ComputerAfterAMineSinksADamagedShipFirst) {
    StartAttack();
    bed.human.Move(0, 12, 0);  // damages the computer's ship2 on its second part
    bed.human.Move(9, 20, 0);
    bed.computer.SetTargetLists({QStringLiteral("4,0")}, {});
    bed.Advance(1000);
    ASSERT_EQ(bed.human.GetStage(), psAttack);
    EXPECT_EQ(bed.human.ShotList().last(), QStringLiteral("0,11"));
    EXPECT_EQ(bed.computer.ShipsAfloat(), 1);
}

TEST(TurnProtocolEnd, SinkingTheOwnLastShipAfterAMineLosesTheGame) {
    PlayerTestBed bed({{"ship1", 0, "0", 1, false, 1, 1}, {"mine", 1, "0", 1, false, 1, 1}});
    bed.NewGame();
    bed.BeginPlacement();
    bed.Place(bed.human, {{0, 0, 0}, {2, 0, 0}});
    bed.Place(bed.computer, {{0, 11, 0}, {2, 11, 0}});
    ASSERT_EQ(bed.human.GetStage(), psAttack);
    bed.human.Move(2, 11, 0);
    ASSERT_EQ(bed.human.GetStage(), psKillOwnShip);
    bed.human.Move(0, 0, 0);
    EXPECT_EQ(bed.human.GetStage(), psIdle);
    EXPECT_EQ(bed.computer.GetStage(), psIdle);
    EXPECT_TRUE(bed.human.LostLastGame());
    EXPECT_EQ(bed.computer.Wins(), 1);
    EXPECT_EQ(bed.human.Wins(), 0);
    ASSERT_FALSE(bed.host.infos.empty());
    EXPECT_EQ(bed.host.infos.back().first, ikLose);
}

TEST(TurnProtocolEnd, HumanClickOutsideTheGridDoesNothing) {
    PlayerTestBed bed(SmallFleet());
    bed.NewGame();
    bed.BeginPlacement();
    bed.human.HandleMouseUp(-1, 4, 0);
    bed.human.HandleMouseUp(21 * 8, 4, 0);
    EXPECT_FALSE(bed.human.Object(0)->IsPlaced());
    bed.human.HandleMouseUp(3, 3, 0);  // cell 0,0
    EXPECT_TRUE(bed.human.Object(0)->IsPlaced());
}

}  // namespace
}  // namespace karvel::test
