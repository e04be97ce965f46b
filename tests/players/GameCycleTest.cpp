#include <gtest/gtest.h>

#include "PlayerTestBed.h"
#include "field/TKVShipGameObject.h"

namespace karvel::test {
namespace {

class GameCycle : public ::testing::Test {
protected:
    GameCycle() : bed(SmallFleet()) {}

    void StartAttack(bool checkAround) {
        bed.NewGame(checkAround, 1);
        bed.BeginPlacement();
        bed.Place(bed.human, LeftSpots());
        bed.Place(bed.computer, RightSpots());
        ASSERT_EQ(bed.human.GetStage(), psAttack);
    }
    PlayerTestBed bed;
};

TEST_F(GameCycle, ANewGameDuringARevealDropsItBeforeItsAnimationsAreFreed) {
    StartAttack(true);
    bed.human.Move(2, 11, 0);
    ASSERT_FALSE(bed.human.CheckAroundQueue().isEmpty());
    ASSERT_TRUE(bed.human.CheckAroundTimer().Enabled());
    bed.NewGame(true, 1);
    EXPECT_TRUE(bed.human.CheckAroundQueue().isEmpty());
    EXPECT_FALSE(bed.human.CheckAroundTimer().Enabled());
    EXPECT_EQ(bed.human.CurrentObject(), nullptr);
    EXPECT_EQ(bed.human.TotalStrength(), 0);
    EXPECT_EQ(bed.human.ShipsAfloat(), 0);
    EXPECT_TRUE(bed.human.ShotList().isEmpty());
    EXPECT_EQ(bed.human.GetStage(), psIdle);
    bed.Advance(5000);  // no tick may reach the freed splash
    EXPECT_TRUE(bed.human.CheckAroundQueue().isEmpty());
}

TEST_F(GameCycle, ANewGameStopsTheComputerButItsShotCounterRunsOn) {
    StartAttack(false);
    bed.human.Move(9, 20, 0);
    bed.computer.SetTargetLists({"0,0", "0,1", "1,0", "9,9"}, {"0,0"});
    bed.Advance(500);  // hits 0,0: its sides become priority cells and the next shot is due
    ASSERT_EQ(bed.computer.GetStage(), psAttack);
    ASSERT_TRUE(bed.computer.ShotTimer().Enabled());
    ASSERT_FALSE(bed.computer.Priority().isEmpty());
    const int counter = bed.computer.ShotCounter();
    bed.NewGame();
    EXPECT_FALSE(bed.computer.ShotTimer().Enabled());
    EXPECT_FALSE(bed.computer.PlacementTimer().Enabled());
    EXPECT_TRUE(bed.computer.Priority().isEmpty());
    bed.Advance(2000);
    EXPECT_EQ(bed.computer.ShotCounter(), counter);
    bed.BeginPlacement();
    bed.Place(bed.computer, RightSpots());
    bed.Place(bed.human, LeftSpots());
    ASSERT_EQ(bed.computer.GetStage(), psAttack);
    bed.Advance(500);
    EXPECT_EQ(bed.computer.ShotCounter(), counter + 1);
}

TEST(GameCycleNames, NameClockAndScoreFollowTheNewGameRules) {
    struct Case {
        const char* what;
        const char* name;
        int wins;
        bool loaded;
        const char* expectedName;
        int expectedWins;
        bool clockRestarts;
    } cases[] = {
        {"same name", "Ann", 0, false, "Ann", 3, false},
        {"no name given keeps the player's", "", 0, false, "Ann", 3, false},
        {"wins given", "Ann", 5, false, "Ann", 5, false},
        {"another name", "Bob", 0, false, "Bob", 0, true},
        {"another name with wins", "Bob", 2, false, "Bob", 2, true},
        {"loaded", "Ann", 0, true, "Ann", 0, true},
        {"loaded without a name", "", 4, true, "Noname", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerTestBed bed(SmallFleet());
        bed.human.NewGame(nullptr, &bed.computer, QStringLiteral("Ann"), 3, false, 0, true);
        bed.Advance(60 * 1000);
        bed.human.NewGame(nullptr, &bed.computer, QString::fromLatin1(c.name), c.wins, false, 0, c.loaded);
        EXPECT_EQ(bed.human.Name(), QString::fromLatin1(c.expectedName));
        EXPECT_EQ(bed.human.Wins(), c.expectedWins);
        EXPECT_NEAR(bed.human.ElapsedTime() * 86400.0, c.clockRestarts ? 0.0 : 60.0, 1e-6);
    }
}

TEST(GameCycleNames, WithoutANameEitherTheClockStartsAfresh) {
    PlayerTestBed bed(SmallFleet());
    bed.Advance(60 * 1000);
    bed.human.NewGame(nullptr, &bed.computer, QString(), 0, false, 0, false);
    EXPECT_EQ(bed.human.Name(), QStringLiteral("Noname"));
    EXPECT_EQ(bed.human.ElapsedTime(), 0.0);
}

TEST(GameCycleMouse, AReleaseMapsXToTheColumnAndYToTheRow) {
    PlayerTestBed bed(SmallFleet());
    bed.NewGame();
    bed.BeginPlacement();
    TKVShipGameObject* ship = bed.human.Object(0);
    bed.human.HandleMouseUp(5 * 8 + 3, 2 * 8 + 7, 0);
    ASSERT_TRUE(ship->IsPlaced());
    EXPECT_EQ(ship->PartCell(0)->Row(), 2);
    EXPECT_EQ(ship->PartCell(0)->Column(), 5);
    // The middle button places like the left one.
    TKVShipGameObject* boat = bed.human.CurrentObject();
    bed.human.HandleMouseUp(8 * 8, 7 * 8, 2);
    ASSERT_TRUE(boat->IsPlaced());
    EXPECT_EQ(boat->PartCell(0)->Row(), 7);
    EXPECT_EQ(boat->PartCell(0)->Column(), 8);
}

TEST(GameCycleLevels, ALevelAboveSevenFromASaveChoosesAgainOnEveryTick) {
    for (int level : {8, 9, 40}) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        PlayerTestBed bed(SmallFleet());
        bed.NewGame(false, level);
        bed.computer.SetTargetLists(CellsOf(0, 9), {});
        for (int tick = 1; tick <= 3; ++tick) {
            const qsizetype before = bed.computer.Candidates().size();
            bed.computer.ShotTick();
            EXPECT_EQ(before - bed.computer.Candidates().size(), 2);
        }
    }
}

}  // namespace
}  // namespace karvel::test
