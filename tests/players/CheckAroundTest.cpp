#include <gtest/gtest.h>

#include "PlayerTestBed.h"
#include "field/TAnimationGameObject.h"

namespace karvel::test {
namespace {

struct Mark {
    qint64 time;
    QString cell;
};

class CheckAround : public ::testing::Test {
protected:
    CheckAround() : bed(SmallFleet()) {}

    void StartAttack(bool checkAround) {
        bed.NewGame(checkAround, 1);
        bed.BeginPlacement();
        bed.Place(bed.human, LeftSpots());
        bed.Place(bed.computer, RightSpots());
        ASSERT_EQ(bed.human.GetStage(), psAttack);
    }
    // Runs virtual time and records every cell the human's splash moves to.
    std::vector<Mark> WatchSplash(qint64 milliseconds) {
        std::vector<Mark> marks;
        TAnimationGameObject* splash = bed.human.AnimationForRelief(0);
        const TPoleCell* last = splash->PartCell(0);
        const qint64 end = bed.scheduler.Now() + milliseconds;
        while (bed.scheduler.NextDue() >= 0 && bed.scheduler.NextDue() <= end) {
            bed.scheduler.Step();
            const TPoleCell* now = splash->PartCell(0);
            if (now != last && now) marks.push_back({bed.scheduler.Now(), TPole::CellText(now->Row(), now->Column())});
            last = now;
        }
        bed.scheduler.AdvanceTo(end);
        return marks;
    }
    PlayerTestBed bed;
};

TEST_F(CheckAround, MarksTheFreeCellsAroundAKillAfter1500ThenEvery100Ms) {
    StartAttack(true);
    bed.human.Move(1, 12, 0);  // a miss next to the ship to come
    bed.computer.SetTargetLists({QStringLiteral("9,9")}, {});
    bed.Advance(500);  // the computer misses
    ASSERT_EQ(bed.human.GetStage(), psAttack);
    WatchSplash(1000);  // let the human's miss splash and the computer's settle

    const qint64 kill = bed.scheduler.Now();
    bed.human.Move(2, 11, 0);
    ASSERT_EQ(bed.human.CheckAroundQueue().size(), 7);
    EXPECT_FALSE(bed.human.CheckAroundQueue().contains(QStringLiteral("1,12")));
    const std::vector<Mark> marks = WatchSplash(5000);
    ASSERT_EQ(marks.size(), 7u);
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].time, kill + 1500 + 100 * static_cast<qint64>(i));
        EXPECT_FALSE(bed.human.ShotList().contains(marks[i].cell)) << marks[i].cell.toStdString();
    }
    EXPECT_EQ(marks.front().cell, QStringLiteral("1,10"));
    EXPECT_FALSE(bed.human.CheckAroundTimer().Enabled());
    // Marked cells are not shots: they stay in play.
    EXPECT_EQ(bed.human.ShotList(), (QStringList{"1,12", "2,11"}));
}

TEST_F(CheckAround, OffRevealsNothingAndTurningItOnAppliesToTheNextKill) {
    StartAttack(false);
    bed.human.Move(2, 11, 0);
    EXPECT_TRUE(bed.human.CheckAroundQueue().isEmpty());
    EXPECT_FALSE(bed.human.CheckAroundTimer().Enabled());
    bed.human.SetCheckAround(true);
    bed.human.Move(0, 11, 0);
    bed.human.Move(0, 12, 0);
    EXPECT_FALSE(bed.human.CheckAroundQueue().isEmpty());
}

TEST_F(CheckAround, AMineAndTheComputersOwnKillAreRevealedToo) {
    StartAttack(true);
    bed.human.Move(0, 11, 0);
    bed.human.Move(0, 12, 0);  // the computer keeps only its one-cell ship
    WatchSplash(3000);
    ASSERT_TRUE(bed.human.CheckAroundQueue().isEmpty());
    bed.human.Move(4, 11, 0);  // the computer's mine
    EXPECT_EQ(bed.human.CheckAroundQueue().size(), 8);
    WatchSplash(3000);
    bed.computer.SetTargetLists({QStringLiteral("4,0")}, {});
    bed.human.Move(0, 0, 0);  // a part of its own ship: the computer's turn
    bed.Advance(500);
    ASSERT_EQ(bed.computer.GetStage(), psKillOwnShip);
    bed.Advance(500);  // the computer must sink its last ship and loses
    EXPECT_EQ(bed.human.ShotList().last(), QStringLiteral("2,11"));
    EXPECT_EQ(bed.computer.GetStage(), psIdle);
    EXPECT_TRUE(bed.computer.LostLastGame());
    QStringList around = bed.human.CheckAroundQueue();
    around.sort();
    // Cells marked after the earlier kill are marks, not shots: they are queued again.
    EXPECT_EQ(around, (QStringList{"1,10", "1,11", "1,12", "2,10", "2,12", "3,10", "3,11", "3,12"}));
    // The computer itself never reveals.
    EXPECT_TRUE(bed.computer.CheckAroundQueue().isEmpty());
}

}  // namespace
}  // namespace karvel::test
