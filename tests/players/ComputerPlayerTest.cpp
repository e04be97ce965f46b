#include <gtest/gtest.h>

#include "PlayerTestBed.h"
#include "field/TKVShipGameObject.h"

namespace karvel::test {
namespace {

class ComputerPlayer : public ::testing::Test {
protected:
    ComputerPlayer() : bed(SmallFleet()) {}
    PlayerTestBed bed;
};

TEST_F(ComputerPlayer, ChoosesAgainOnlyOnTheTicksItsLevelAllows) {
    // Candidates of empty water only: every first choice qualifies for a second one.
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        PlayerTestBed fresh(SmallFleet());
        fresh.NewGame(false, level);
        ASSERT_EQ(fresh.computer.Level(), level);
        fresh.computer.SetTargetLists(CellsOf(0, 9), {});
        for (int tick = 1; tick <= 14; ++tick) {
            const qsizetype before = fresh.computer.Candidates().size();
            fresh.computer.ShotTick();  // idle: the choice is made, the move does nothing
            ASSERT_EQ(fresh.computer.ShotCounter(), tick);
            const bool again = level > 1 && tick % (8 - level) == 0;
            EXPECT_EQ(before - fresh.computer.Candidates().size(), again ? 2 : 1) << "tick " << tick;
        }
    }
}

TEST_F(ComputerPlayer, AFirstChoiceOnAnObjectIsKeptEvenAtLevelSeven) {
    bed.NewGame(false, 7);
    bed.BeginPlacement();
    bed.Place(bed.human, LeftSpots());
    const QStringList occupied{"0,0", "0,1", "2,0", "4,0"};
    bed.computer.SetTargetLists(occupied, {});
    for (int tick = 1; tick <= 4; ++tick) {
        bed.computer.ShotTick();
        EXPECT_EQ(bed.computer.Candidates().size(), 4 - tick);
    }
}

TEST_F(ComputerPlayer, PriorityCellsGoFirstAndLeaveBothLists) {
    bed.NewGame(false, 7);
    bed.computer.SetTargetLists({"3,3", "5,5", "7,7"}, {"5,5"});
    bed.computer.ShotTick();
    EXPECT_TRUE(bed.computer.Priority().isEmpty());
    EXPECT_EQ(bed.computer.Candidates(), (QStringList{"3,3", "7,7"}));
}

struct FollowCase {
    const char* hit;
    QStringList removed;   // gone from the candidates
    QStringList priority;  // the priority list afterwards, in order
};

TEST_F(ComputerPlayer, FollowHitStrikesDiagonalsAndQueuesSides) {
    const FollowCase cases[] = {
        {"5,5", {"6,6", "4,4", "6,4", "4,6"}, {"6,5", "4,5", "5,4", "5,6"}},
        {"0,0", {"1,1"}, {"1,0", "0,1"}},
        {"0,7", {"1,8", "1,6"}, {"1,7", "0,6", "0,8"}},
        {"3,0", {"4,1", "2,1"}, {"4,0", "2,0", "3,1"}},
        {"9,20", {"8,19"}, {"8,20", "9,19"}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.hit);
        bed.NewGame();
        QStringList all = CellsOf(0, 20);
        all.removeOne(QString::fromLatin1(c.hit));
        bed.computer.SetTargetLists(all, {});
        bed.computer.PushShot(QString::fromLatin1(c.hit));
        bed.computer.FollowHit();
        EXPECT_EQ(bed.computer.Priority(), c.priority);
        for (const QString& cell : c.removed)
            EXPECT_FALSE(bed.computer.Candidates().contains(cell)) << cell.toStdString();
        EXPECT_EQ(bed.computer.Candidates().size(), all.size() - c.removed.size());
    }
}

TEST_F(ComputerPlayer, TwoHitsInARowContinueAlongTheRow) {
    bed.NewGame();
    QStringList all = CellsOf(0, 20);
    all.removeOne(QStringLiteral("5,5"));
    bed.computer.SetTargetLists(all, {});
    bed.computer.PushShot(QStringLiteral("5,5"));
    bed.computer.FollowHit();
    // The next shot took 5,6 off both lists and hit.
    QStringList candidates = bed.computer.Candidates();
    QStringList priority = bed.computer.Priority();
    candidates.removeOne(QStringLiteral("5,6"));
    priority.removeOne(QStringLiteral("5,6"));
    bed.computer.SetTargetLists(candidates, priority);
    bed.computer.PushShot(QStringLiteral("5,6"));
    bed.computer.FollowHit();
    EXPECT_EQ(bed.computer.Priority(), (QStringList{"5,4", "5,7"}));
}

TEST_F(ComputerPlayer, FollowHitAddsOnlyCandidatesOnce) {
    bed.NewGame();
    bed.computer.SetTargetLists({"6,5", "5,4", "4,4"}, {"5,4"});
    bed.computer.PushShot(QStringLiteral("5,5"));
    bed.computer.FollowHit();
    EXPECT_EQ(bed.computer.Priority(), (QStringList{"5,4", "6,5"}));
    EXPECT_EQ(bed.computer.Candidates(), (QStringList{"6,5", "5,4"}));
}

TEST_F(ComputerPlayer, ExcludeAroundKillClearsTheWreckSurroundingsOnly) {
    bed.NewGame();
    bed.BeginPlacement();
    bed.Place(bed.human, LeftSpots());
    bed.computer.SetTargetLists(CellsOf(0, 9), {"3,0", "5,5", "1,0"});
    bed.computer.PushShot(QStringLiteral("2,0"));
    bed.computer.ExcludeAroundKill();
    for (const char* cell : {"1,0", "1,1", "2,1", "3,0", "3,1"})
        EXPECT_FALSE(bed.computer.Candidates().contains(QString::fromLatin1(cell))) << cell;
    EXPECT_EQ(bed.computer.Candidates().size(), 100 - 5);
    // Another damaged ship's cell stays.
    EXPECT_EQ(bed.computer.Priority(), (QStringList{"5,5"}));
}

TEST_F(ComputerPlayer, WithBothListsEmptyItShootsACellNotYetShotOrWaits) {
    bed.NewGame();
    bed.BeginPlacement();
    bed.Place(bed.human, LeftSpots());
    bed.Place(bed.computer, RightSpots());
    bed.human.Move(9, 20, 0);  // the computer's turn
    ASSERT_EQ(bed.computer.GetStage(), psAttack);
    QStringList allButOne = CellsOf(0, 9);
    allButOne.removeOne(QStringLiteral("9,9"));
    for (const QString& cell : allButOne) bed.computer.PushShot(cell);
    bed.computer.SetTargetLists({}, {});
    bed.Advance(500);
    // The one enemy cell never counted as shot.
    EXPECT_EQ(bed.computer.ShotList().last(), QStringLiteral("9,9"));
    EXPECT_EQ(bed.human.GetStage(), psAttack);
    bed.human.Move(9, 19, 0);
    ASSERT_EQ(bed.computer.GetStage(), psAttack);
    bed.computer.SetTargetLists({}, {});
    const qsizetype shots = bed.computer.ShotList().size();
    bed.Advance(500);
    // Nothing left to shoot at: no move, no crash, the timer stays off.
    EXPECT_EQ(bed.computer.ShotList().size(), shots);
    EXPECT_EQ(bed.computer.GetStage(), psAttack);
    EXPECT_FALSE(bed.computer.ShotTimer().Enabled());
}

TEST_F(ComputerPlayer, ARepeatedCellAnswersInvalidAndItShootsAgainLater) {
    bed.NewGame();
    bed.BeginPlacement();
    bed.Place(bed.human, LeftSpots());
    bed.Place(bed.computer, RightSpots());
    bed.human.Move(9, 20, 0);
    bed.computer.SetTargetLists({"0,0"}, {});
    bed.Advance(500);  // hit
    bed.computer.SetTargetLists({"0,0", "9,9"}, {"0,0"});
    bed.Advance(500);  // the same part again
    EXPECT_EQ(bed.computer.GetStage(), psAttack);
    EXPECT_TRUE(bed.computer.ShotTimer().Enabled());
    bed.Advance(500);
    EXPECT_EQ(bed.computer.ShotList().last(), QStringLiteral("9,9"));
    EXPECT_EQ(bed.human.GetStage(), psAttack);
}

TEST_F(ComputerPlayer, PlacesItsHiddenFleetByRandomTriesEvery12Ms) {
    bed.NewGame();
    bed.BeginPlacement();
    EXPECT_TRUE(bed.computer.PlacementTimer().Enabled());
    EXPECT_EQ(bed.computer.PlacementTimer().Interval(), 12);
    for (int slot = 0; slot < bed.computer.ObjectCount(); ++slot) EXPECT_TRUE(bed.computer.Object(slot)->IsHidden());
    bed.Advance(60000);
    ASSERT_EQ(bed.computer.GetStage(), psWaitForEnemy);
    EXPECT_FALSE(bed.computer.PlacementTimer().Enabled());
    for (int slot = 0; slot < bed.computer.ObjectCount(); ++slot) {
        const TKVShipGameObject* object = bed.computer.Object(slot);
        ASSERT_TRUE(object->IsPlaced());
        for (int part = 0; part < object->PartCount(); ++part)
            EXPECT_EQ(object->PartCell(part)->Owner(), &bed.computer);
    }
    EXPECT_EQ(bed.computer.Candidates(), CellsOf(0, 9));
}

TEST(ComputerPlacement, AnAreaThatRandomTriesJamIsClearedAndFilledAgain) {
    // Five ten-cell ships fit the right area only in a few ways; random tries jam it often.
    PlayerTestBed bed({{"long", 0, "0,1,2,3,4,5,6,7,8,9", 10, true, 0, 5}});
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        bed.random.Seed(seed);
        bed.NewGame();
        bed.BeginPlacement();
        bed.Advance(4 * 3600 * 1000);
        EXPECT_EQ(bed.computer.GetStage(), psWaitForEnemy);
    }
}

TEST(ComputerPlacement, AnAllotmentThatCannotFitKeepsTryingUntilTheNextGame) {
    PlayerTestBed bed({{"long", 0, "0,1,2,3,4,5,6,7,8,9", 10, true, 0, 6}});
    bed.NewGame();
    bed.BeginPlacement();
    bed.Advance(600 * 1000);
    EXPECT_EQ(bed.computer.GetStage(), psSetShips);
    EXPECT_TRUE(bed.computer.PlacementTimer().Enabled());
    bed.NewGame();
    EXPECT_FALSE(bed.computer.PlacementTimer().Enabled());
}

}  // namespace
}  // namespace karvel::test
