#include <gtest/gtest.h>
#include <set>

#include "PlayerTestBed.h"
#include "field/TKVShipGameObject.h"

namespace karvel::test {
namespace {

// Left objects in slot order: ship2, ship2, ship1, ship1, mine.
std::vector<SkinKind> PlacementFleet() {
    return {
        {"ship2", 0, "0,1", 2, true, 2, 1},
        {"ship1", 0, "0", 1, false, 2, 1},
        {"mine", 1, "0", 1, false, 1, 1},
    };
}

class Placement : public ::testing::Test {
protected:
    Placement() : bed(PlacementFleet()) {
        bed.NewGame();
        bed.BeginPlacement();
    }
    // Puts the object of a slot on the field directly, whatever the placement order says.
    void PlaceSlot(int slot) {
        TKVShipGameObject* object = bed.human.Object(slot);
        bed.field.PreviewObject(object, slot * 2, 0);
        ASSERT_EQ(object->GetState(), ssMayStay);
        bed.field.PlaceObject(object, slot * 2, 0);
    }
    int SlotOf(const TKVShipGameObject* object) const {
        if (!object) return -1;
        for (int slot = 0; slot < TPlayer::MaxObjects; ++slot)
            if (bed.human.Object(slot) == object) return slot;
        return -1;
    }
    PlayerTestBed bed;
};

TEST_F(Placement, NextObjectKeepsTheTypeThenMovesOnAndWraps) {
    struct Case {
        std::set<int> placed;
        const char* typeName;
        int expected;  // -1: none
    } cases[] = {
        {{}, "", 0},
        {{0}, "ship2", 1},
        {{0, 1}, "ship2", 2},
        {{0, 2}, "ship1", 3},
        {{1}, "ship1", 2},
        {{0, 1, 2, 3}, "ship1", 4},
        {{2, 3, 4}, "mine", 0},
        {{0, 2, 3, 4}, "mine", 1},
        {{0, 1, 2, 3}, "unknown", 4},
        {{0, 1, 2, 3, 4}, "ship2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.typeName << " after " << c.placed.size() << " placed");
        bed.NewGame();
        bed.BeginPlacement();
        for (int slot : c.placed) PlaceSlot(slot);
        EXPECT_EQ(SlotOf(bed.human.NextObjectToPlace(QString::fromLatin1(c.typeName))), c.expected);
    }
}

TEST_F(Placement, APlacedObjectPlaysItsCueAndTheNextOfItsTypeFollows) {
    EXPECT_EQ(bed.human.CurrentObject(), bed.human.Object(0));
    EXPECT_EQ(bed.field.SelectedObject(), bed.human.Object(0));
    bed.human.Move(0, 0, 0);
    EXPECT_TRUE(bed.human.Object(0)->IsPlaced());
    EXPECT_EQ(bed.host.cues.back(), scSeted);
    EXPECT_EQ(bed.host.layoutButtons, 1);
    EXPECT_EQ(bed.human.CurrentObject(), bed.human.Object(1));
    EXPECT_EQ(bed.field.SelectedObject(), bed.human.Object(1));
    EXPECT_EQ(bed.human.TotalStrength(), 6);
    EXPECT_EQ(bed.human.RemainingStrength(), 2);
}

TEST_F(Placement, ARefusedPlacementKeepsTheObjectSelectedWithoutACue) {
    bed.human.Move(0, 0, 0);
    bed.host.cues.clear();
    bed.human.Move(1, 1, 0);  // touches the first ship at a corner
    EXPECT_FALSE(bed.human.Object(1)->IsPlaced());
    EXPECT_EQ(bed.human.CurrentObject(), bed.human.Object(1));
    EXPECT_TRUE(bed.host.cues.empty());
    bed.human.Move(3, 12, 0);  // the enemy's area
    EXPECT_FALSE(bed.human.Object(1)->IsPlaced());
}

TEST_F(Placement, TheRightButtonTurnsOnlyWhatCanTurnAndPlacesNothing) {
    TKVShipGameObject* ship = bed.human.Object(0);
    bed.human.Move(5, 5, 1);
    EXPECT_EQ(ship->Orientation(), 1);
    EXPECT_FALSE(ship->IsPlaced());
    EXPECT_EQ(bed.human.CurrentObject(), ship);
    bed.human.Move(5, 5, 0);
    ASSERT_TRUE(ship->IsPlaced());
    EXPECT_EQ(ship->PartCell(1)->Row(), 6);  // turned: along the column
    EXPECT_EQ(ship->PartCell(1)->Column(), 5);

    bed.human.SelectObjectToPlace(QStringLiteral("ship1"), 0);
    TKVShipGameObject* boat = bed.human.CurrentObject();
    bed.human.Move(0, 0, 1);
    EXPECT_EQ(boat->Orientation(), 0);
}

TEST_F(Placement, AMineHasItsOwnCueAndTheLastObjectEndsPlacement) {
    bed.Place(bed.human, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
    bed.human.Move(8, 0, 0);
    EXPECT_EQ(bed.host.cues[bed.host.cues.size() - 2], scMineSet);
    EXPECT_EQ(bed.host.cues.back(), scSetAllLeft);
    EXPECT_EQ(bed.human.GetStage(), psWaitForEnemy);
    EXPECT_EQ(bed.human.CurrentObject(), nullptr);
    EXPECT_EQ(bed.field.SelectedObject(), nullptr);
    EXPECT_EQ(bed.host.leavePlacement, 1);
}

TEST_F(Placement, ChoosingByButtonSelectsAndTurnsTheObject) {
    bed.human.SelectObjectToPlace(QStringLiteral("ship2"), 1);
    EXPECT_EQ(bed.human.CurrentObject(), bed.human.Object(0));
    EXPECT_EQ(bed.human.Object(0)->Orientation(), 1);
    bed.human.SelectObjectToPlace(QStringLiteral("ship2"), 0);
    EXPECT_EQ(bed.human.Object(0)->Orientation(), 0);
    bed.human.SelectObjectToPlace(QStringLiteral("mine"), 0);
    EXPECT_EQ(bed.human.CurrentObject(), bed.human.Object(4));
    EXPECT_EQ(bed.field.SelectedObject(), bed.human.Object(4));
}

TEST_F(Placement, ButtonsCountRunsOfATypeOnceAndTurnableTypesTwice) {
    QStringList names, pictures;
    EXPECT_EQ(bed.human.GetPlacementButtons(names, pictures), 4);
    EXPECT_EQ(names, (QStringList{"ship2", "ship2", "ship1", "mine"}));
    EXPECT_EQ(pictures, (QStringList{"btnship2", "btnship2r", "btnship1", "btnmine"}));
    EXPECT_TRUE(bed.human.HasUnplacedObject(QStringLiteral("ship1")));
    bed.human.SelectObjectToPlace(QStringLiteral("ship1"), 0);
    bed.human.Move(0, 0, 0);
    bed.human.Move(2, 0, 0);
    EXPECT_FALSE(bed.human.HasUnplacedObject(QStringLiteral("ship1")));
    EXPECT_TRUE(bed.human.HasUnplacedObject(QStringLiteral("ship2")));
}

TEST(PlacementButtons, AtMostFifteenButtons) {
    std::vector<SkinKind> kinds;
    for (int k = 0; k < 10; ++k) kinds.push_back({QStringLiteral("kind%1").arg(k), 0, "0", 1, true, 1, 0});
    PlayerTestBed bed(kinds);
    bed.NewGame();
    QStringList names, pictures;
    EXPECT_EQ(bed.human.GetPlacementButtons(names, pictures), 15);
    EXPECT_EQ(names.last(), QStringLiteral("kind7"));
    EXPECT_EQ(pictures.last(), QStringLiteral("btnkind7"));
}

}  // namespace
}  // namespace karvel::test
