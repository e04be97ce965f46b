/*
 * Checks the rules of a running game on laid-out fields: what a shot gives, which cells around an
 * object can be marked, which cells a player may aim at, and what the status panels say. Battle
 * lays out a small fleet for both players, and tests then ask the field directly, without pointer
 * or clock. Cells travel between field and players as "row,column" texts. The shots run in order
 * on one field, so later results depend on earlier ones.
 */
#include <gtest/gtest.h>
#include <set>

#include "FieldTestSupport.h"

using namespace karvel;
using namespace karvel::test;

namespace {

struct Battle : FieldRig {
    // The base has already run Setup when this body starts, so both owners have their objects. The
    // human holds columns 0 to 9 and the opponent 11 to 20.
    Battle() {
        Put(human, "ship2", 0, 0);
        Put(human, "mine", 9, 9);
        Put(opponent, "ship3", 4, 12);
        Put(opponent, "ship1", 0, 20);
        Put(opponent, "mine", 9, 11);
    }
    // A broken rule is reported with EXPECT_EQ, since the ASSERT macros cannot be used in a
    // function that returns a value.
    TKVShipGameObject* Put(FakeOwner& owner, const QString& name, int row, int column) {
        TKVShipGameObject* object = owner.Unplaced(name);
        field.PreviewObject(object, row, column);
        EXPECT_EQ(object->GetState(), ssMayStay) << name.toStdString();
        field.PlaceObject(object, row, column);
        return object;
    }
};

// A set drops order and duplicates, so a test that cares about repeats must also check the list's
// size.
std::set<QString> AsSet(const QStringList& list) { return {list.begin(), list.end()}; }

}  // namespace

TEST(ShootAt, ResultsInTurn) {
    Battle rig;
    struct Shot {
        const char* what;
        int row, column;
        // When set, the shot counts only against ships: the own mine then answers srMiss and stays
        // whole.
        bool ownOnly;
        TShotResult expected;
    };
    const Shot shots[] = {
        {"empty cell", 3, 3, false, srMiss},
        {"the same empty cell again", 3, 3, false, srMiss},
        {"separator", 0, 10, false, srMiss},
        {"outside the grid", 12, 40, false, srMiss},
        {"first hit on a three-part ship", 4, 13, false, srHit},
        {"the hit part again", 4, 13, false, srInvalid},
        {"second part", 4, 12, false, srHit},
        {"last intact part", 4, 14, false, srDestroyed},
        {"a destroyed ship", 4, 14, false, srInvalid},
        {"one-part ship", 0, 20, false, srDestroyed},
        {"mine", 9, 11, false, srMineExploded},
        {"own mine, own ships only", 9, 9, true, srMiss},
        {"own ship, own ships only", 0, 1, true, srHit},
        {"own ship's last part", 0, 0, true, srDestroyed},
    };
    for (const Shot& s : shots)
        EXPECT_EQ(rig.field.ShootAt(&rig.human, s.row, s.column, s.ownOnly), s.expected) << s.what;
    // This explodes the mine that the earlier own-ships-only shot had left alone. The result is
    // the same for whichever player is passed.
    EXPECT_EQ(rig.field.ShootAt(&rig.opponent, 9, 9, false), srMineExploded) << "the shooter takes no part";
}

TEST(CellsAroundObject, FreeMarkableCellsAroundEachPartOnce) {
    Battle rig;
    QStringList list;
    // Any part's cell finds the whole object, and listing starts at part 0. From (0, 0) come "1,0"
    // and "1,1"; from (0, 1) only "0,2" and "1,2" are new.
    EXPECT_TRUE(rig.field.CellsAroundObject(0, 1, list));
    EXPECT_EQ(list, (QStringList{"1,0", "1,1", "0,2", "1,2"}));
    // Cells are added to the list without clearing it, and the result tells whether anything was
    // added.
    EXPECT_FALSE(rig.field.CellsAroundObject(0, 0, list)) << "everything is listed already";
    EXPECT_EQ(list.size(), 4);

    // Beside the separator (type 0, never marked) and in the grid's corner.
    list.clear();
    EXPECT_TRUE(rig.field.CellsAroundObject(0, 20, list));
    EXPECT_EQ(list, (QStringList{"0,19", "1,19", "1,20"}));
    list.clear();
    // The mine's left neighbours lie in column 10, the separator, and row 10 does not exist, so
    // three cells remain.
    EXPECT_TRUE(rig.field.CellsAroundObject(9, 11, list));
    EXPECT_EQ(list, (QStringList{"8,11", "8,12", "9,12"}));

    list.clear();
    EXPECT_FALSE(rig.field.CellsAroundObject(5, 5, list)) << "no object on the cell";
    EXPECT_TRUE(list.isEmpty());
}

TEST(CellsAroundObject, SkipsCellsHoldingObjects) {
    Battle rig;
    // An opponent's ship laid (by hand) right beside another one of its own.
    TKVShipGameObject* single = rig.opponent.Unplaced("ship1");
    // Placed without a preview, because the rules would refuse a ship that touches another one.
    rig.field.PlaceObject(single, 3, 13);
    QStringList list;
    rig.field.CellsAroundObject(4, 12, list);
    EXPECT_FALSE(list.contains("3,13"));
    // Three parts in a row sit in a block of 3 by 5 cells. Less the ship's own 3 that makes 12,
    // and less the occupied cell 11.
    EXPECT_EQ(list.size(), 11);
}

TEST(CellsAroundObject, ShapeWhosePartZeroIsNotInTheCorner) {
    FieldRig rig;
    TShipSpriteConfigurationParameters sprite;
    // Part 0 at box column 1: an L of three cells.
    TKVShipGameObject corner(rig.scheduler, otShip, ssCannotStay, sprite, "ell", 3, "1,10,11", "", "", &rig.human,
                             nullptr);
    // In the shape text the tens give the box row and the units the column: 1, 10 and 11 land on
    // (3, 4), (4, 3) and (4, 4). The box corner (3, 3) stays free and must be listed.
    rig.field.PreviewObject(&corner, 3, 3);
    ASSERT_EQ(corner.GetState(), ssMayStay);
    rig.field.PlaceObject(&corner, 3, 3);
    QStringList list;
    ASSERT_TRUE(rig.field.CellsAroundObject(4, 4, list));
    const std::set<QString> expected{"2,3", "2,4", "2,5", "3,2", "3,3", "3,5",
                                     "4,2", "4,5", "5,2", "5,3", "5,4", "5,5"};
    EXPECT_EQ(AsSet(list), expected);
    // The set comparison would hide a cell listed twice, so the size is checked as well.
    EXPECT_EQ(list.size(), 12);
}

TEST(TargetCells, ListsTheOtherPlayersCellsRowByRow) {
    FieldRig rig;
    // The old entry must be gone afterwards: unlike CellsAroundObject, TargetCells starts a new
    // list.
    QStringList list{"stale"};
    rig.field.TargetCells(&rig.human, list);
    ASSERT_EQ(list.size(), 100);
    EXPECT_EQ(list.first(), "0,11");
    EXPECT_EQ(list[10], "1,11");
    EXPECT_EQ(list.last(), "9,20");
    for (const QString& text : list) {
        int row = 0, column = 0;
        const auto parts = text.split(',');
        row = parts[0].toInt();
        column = parts[1].toInt();
        EXPECT_EQ(rig.field.Cell(row, column)->Owner(), &rig.opponent) << text.toStdString();
    }
    rig.field.TargetCells(&rig.opponent, list);
    ASSERT_EQ(list.size(), 100);
    EXPECT_EQ(list.first(), "0,0");
    EXPECT_EQ(list.last(), "9,9");
}

TEST(OwnCells, OwnOrFreeAndRelief) {
    FieldRig rig;
    struct Case {
        int row, column;
        bool forHuman, forOpponent;
    };
    // A cell of nobody, such as (0, 10), counts for both players, while positions off the grid
    // count for neither.
    for (const Case c : {Case{0, 0, true, false}, Case{0, 10, true, true}, Case{5, 15, false, true},
                         Case{10, 0, false, false}, Case{0, -1, false, false}}) {
        EXPECT_EQ(rig.field.IsOwnOrFreeCell(&rig.human, c.row, c.column), c.forHuman) << c.row << "," << c.column;
        EXPECT_EQ(rig.field.IsOwnOrFreeCell(&rig.opponent, c.row, c.column), c.forOpponent) << c.row << "," << c.column;
    }
    EXPECT_EQ(rig.field.ReliefTypeAt(3, 3), 0);
    // Off the grid the answer is 0, the same as for a real cell of type 0, so it cannot be used to
    // test whether a cell exists.
    EXPECT_EQ(rig.field.ReliefTypeAt(30, 3), 0);
}

TEST(PlayerStatus, LeftPanelForPlayerZeroRightPanelForTheOpponent) {
    FieldRig rig;
    // Times are fractions of a day, so seconds are divided by 86400.
    const double fiveMinutesThree = (5 * 60 + 3) / 86400.0;
    rig.field.ShowPlayerStatus(&rig.human, "Ann", 0, fiveMinutesThree, " 3:2", 35, 4, psAttack);
    EXPECT_EQ(rig.host.left, (QStringList{"Ann", "Attack", "35", "00:05:03", " 3:2", "4"}));
    // The left panel shows the stage and time. The right one shows the level, 3, instead and drops
    // stage, time and score.
    rig.field.ShowPlayerStatus(&rig.opponent, "Computer", 3, 0.5, "2:3", 12, 7, psWaitForEnemy);
    EXPECT_EQ(rig.host.right, (QStringList{"Computer", "3", "12", "7"}));
}

TEST(PlayerStatus, NothingIsShownBeforeTheFieldKnowsItsPlayers) {
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human;
    // Setup is left out on purpose, so the field has no player to match the given one against and
    // picks neither panel.
    TKVPole field(host, scheduler, FixtureSkin());
    field.ShowPlayerStatus(&human, "Ann", 0, 0, " 0:0", 0, 0, psIdle);
    EXPECT_TRUE(host.left.isEmpty());
    EXPECT_TRUE(host.right.isEmpty());
}

TEST(PlayerStatus, StageAndTimeTexts) {
    const std::pair<int, const char*> stages[] = {{0, "Game over"}, {1, "Set ships"},     {2, "Wait for enemy..."},
                                                  {3, "Attack"},    {4, "Kill own ship"}, {9, "Game over"},
                                                  {-1, "Game over"}};
    // Numbers outside the known stages, here 9 and -1, fall back to the same text as stage 0.
    for (const auto& [stage, text] : stages) EXPECT_EQ(TKVPole::StageText(stage), text) << stage;
    const std::pair<double, const char*> times[] = {{0, "00:00:00"},
                                                    {(5 * 60 + 3) / 86400.0, "00:05:03"},
                                                    {(12 * 3600 + 1) / 86400.0, "12:00:01"},
                                                    {-1 / 86400.0, "00:00:00"},
                                                    {1 + 61 / 86400.0, "24:01:01"},
                                                    {4.5, "108:00:00"}};
    // Hours run on past a day: 4.5 days give 108 hours, and one day plus 61 seconds gives
    // 24:01:01. A negative time is shown as zero.
    for (const auto& [time, text] : times) EXPECT_EQ(TKVPole::ElapsedText(time), text) << text;
}
