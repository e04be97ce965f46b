/*
 * Follows a ship from preview to placement and checks what the rules, the screen, the off-screen
 * picture and the cursor show at each step. A preview sets the object's state and draws over the
 * screen alone; placing ties parts and cells together and draws into the picture as well. The
 * pointer tests reach the same preview through TrackPointer, which needs a stage, an active human
 * and a selected object set up beforehand. The cursor tests step through the stage hooks and count
 * host calls to show that the cursor is set only on a change.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "field/TPoleGraphics.h"

using namespace karvel;
using namespace karvel::test;

namespace {

int ScreenFrame(const FieldRig& rig, int row, int column) {
    return FrameAt(rig.host.screen, FieldRig::kOriginX + column * 8 + 3, FieldRig::kOriginY + row * 8 + 3);
}
// A frame drawn half see-through over the sea (0, 0, 160): its number, or -1 where the pixel is
// the opaque frame or anything else.
int SeeThroughFrame(const FieldRig& rig, int row, int column) {
    const QRgb p = rig.host.screen.pixel(FieldRig::kOriginX + column * 8 + 3, FieldRig::kOriginY + row * 8 + 3);
    // Blending halves the red channel, which carries the frame number, and leaves green near 100,
    // give or take 1 for rounding. Frame 50 gives red 25 and comes back as 50; rounding of the
    // halved red doubles here, hence the caller's tolerance of 2.
    return std::abs(qGreen(p) - 100) <= 1 ? qRed(p) * 2 : -1;
}
// No origin is added: the picture starts at cell (0, 0) of the grid, wherever the field stands on
// the screen.
int BufferFrame(const FieldRig& rig, int row, int column) {
    return FrameAt(rig.field.Graphics()->Buffer(), column * 8 + 3, row * 8 + 3);
}
// The centre of a cell on the paint box.
int Y(int row) { return FieldRig::kOriginY + row * 8 + 4; }
int X(int column) { return FieldRig::kOriginX + column * 8 + 4; }

// ASSERT_NE needs a void function and leaves only this helper, not the calling test.
void Put(FieldRig& rig, FakeOwner& owner, const QString& name, int row, int column) {
    TKVShipGameObject* object = owner.Unplaced(name);
    ASSERT_NE(object, nullptr);
    rig.field.PlaceObject(object, row, column);
}

}  // namespace

TEST(Placement, RuleCases) {
    struct Existing {
        bool opponent;
        const char* name;
        int row, column;
    };
    struct Case {
        const char* what;
        std::vector<Existing> existing;
        const char* name;
        bool turned;
        int row, column;
        int expected;
    };
    // Parts run right from the given cell, or down once turned: ship4 at column 7 covers 7..10 and
    // hits the separator in column 10, while from column 6 it ends on 9 and fits. Own objects need
    // a free cell between them, diagonals included: ship1 at (3, 3) leaves (4, 4) free before (5,
    // 5), but at (4, 4) it touches. The opponent's ship does not count for this.
    const Case cases[] = {
        {"top-left corner", {}, "ship4", false, 0, 0, ssMayStay},
        {"bottom-right corner", {}, "ship1", false, 9, 9, ssMayStay},
        {"turned, last part below the grid", {}, "ship4", true, 7, 0, ssCannotStay},
        {"last part on the separator", {}, "ship4", false, 0, 7, ssCannotStay},
        {"right up to the separator", {}, "ship4", false, 0, 6, ssMayStay},
        {"on the opponent's area", {}, "ship2", false, 3, 12, ssCannotStay},
        {"diagonal to an own ship", {{false, "ship1", 5, 5}}, "ship1", false, 4, 4, ssCannotStay},
        {"beside an own ship", {{false, "ship1", 5, 5}}, "ship2", false, 5, 3, ssCannotStay},
        {"one cell apart", {{false, "ship1", 5, 5}}, "ship1", false, 3, 3, ssMayStay},
        {"on an own ship", {{false, "ship1", 5, 5}}, "ship1", false, 5, 5, ssCannotStay},
        {"mine beside an own ship", {{false, "ship3", 0, 0}}, "mine", false, 1, 2, ssCannotStay},
        {"ship beside an own mine", {{false, "mine", 8, 8}}, "ship2", false, 9, 6, ssCannotStay},
        {"beside the opponent's ship", {{true, "ship1", 2, 2}}, "ship1", false, 2, 3, ssMayStay},
    };
    for (const Case& c : cases) {
        FieldRig rig;
        for (const Existing& e : c.existing) Put(rig, e.opponent ? rig.opponent : rig.human, e.name, e.row, e.column);
        // Where the case has already placed an object of this name, Unplaced must return another
        // one, or the IsPlaced check below would fail.
        TKVShipGameObject* object = rig.human.Unplaced(c.name);
        if (c.turned) object->Rotate();
        rig.field.PreviewObject(object, c.row, c.column);
        EXPECT_EQ(object->GetState(), c.expected) << c.what;
        // One bad part condemns the whole ship: with ship4 at (0, 7) parts 0..2 are on good cells
        // and still report ssCannotStay.
        for (int p = 0; p < object->PartCount(); ++p) EXPECT_EQ(object->PartState(p), c.expected) << c.what;
        EXPECT_FALSE(object->IsPlaced()) << c.what;
    }
}

TEST(Placement, PreviewIsAnOverlayThatClearPreviewRemoves) {
    FieldRig rig;
    TKVShipGameObject* ship = rig.human.Unplaced("ship4");
    rig.field.PreviewObject(ship, 0, 7);  // parts 0..2 on the area, part 3 on the separator
    ASSERT_EQ(ship->GetState(), ssCannotStay);
    EXPECT_EQ(rig.field.PreviewCount(), 3);
    EXPECT_EQ(ship->PartCell(3), nullptr);
    for (int p = 0; p < 3; ++p) {
        // Frames advance by ten per part and the cannot-stay picture is one further, so the three
        // parts show 1, 11 and 21.
        EXPECT_EQ(ScreenFrame(rig, 0, 7 + p), 1 + 10 * p) << "cannot-stay frame of part " << p;
        EXPECT_EQ(BufferFrame(rig, 0, 7 + p), -1) << "the field picture keeps the sea";
    }
    rig.field.ClearPreview();
    // -1 means no preview at all, unlike 0, which stands for a preview that draws no cell, as with
    // a hidden object.
    EXPECT_EQ(rig.field.PreviewCount(), -1);
    EXPECT_EQ(rig.host.captureReleases, 1);
    EXPECT_EQ(rig.host.screen.pixel(X(7), Y(0)), qRgb(0, 0, 160));
    rig.field.ClearPreview();
    EXPECT_EQ(rig.host.captureReleases, 1) << "nothing previewed, nothing released";

    ship->Rotate();
    rig.field.PreviewObject(ship, 2, 1);
    ASSERT_EQ(ship->GetState(), ssMayStay);
    // Where it may stand the preview is see-through, so it is not taken for a placed ship.
    for (int p = 0; p < 4; ++p) {
        // Turned parts of this ship start at frame 40, so rows 2..5 show 40, 50, 60 and 70.
        EXPECT_NEAR(SeeThroughFrame(rig, 2 + p, 1), 40 + 10 * p, 2) << "turned stay frames, see-through";
        EXPECT_EQ(ScreenFrame(rig, 2 + p, 1), -1) << "not drawn as a placed part";
        EXPECT_EQ(BufferFrame(rig, 2 + p, 1), -1) << "the field picture keeps the sea";
    }
    rig.field.PlaceObject(ship, 2, 1);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(ScreenFrame(rig, 2 + p, 1), 40 + 10 * p) << "placed: opaque";
}

TEST(Placement, HiddenObjectsPreviewWithoutDrawing) {
    FieldRig rig;
    TKVShipGameObject* ship = rig.opponent.Unplaced("ship3");
    ship->SetHidden(true);
    const QImage screen = rig.host.screen;
    rig.field.PreviewObject(ship, 4, 12);
    EXPECT_EQ(ship->GetState(), ssMayStay);
    EXPECT_EQ(rig.field.PreviewCount(), 0);
    rig.field.PlaceObject(ship, 4, 12);
    EXPECT_EQ(rig.host.screen, screen);
    EXPECT_EQ(BufferFrame(rig, 4, 12), -1);
    EXPECT_TRUE(rig.field.HasObjectAt(4, 13));
}

TEST(Placement, PlacingAttachesThePartsAndDrawsThemForGood) {
    FieldRig rig;
    TKVShipGameObject* ship = rig.human.Unplaced("ship3");
    rig.field.PreviewObject(ship, 6, 2);
    rig.field.PlaceObject(ship, 6, 2);
    EXPECT_TRUE(ship->IsPlaced());
    EXPECT_EQ(ship->GetState(), ssIntact);
    for (int p = 0; p < 3; ++p) {
        // The link is kept twice, from cell to part and from part to cell, and both must agree.
        // The frames are now in the picture too, so restoring these cells brings back the ship and
        // not the sea.
        const TPoleCell* cell = rig.field.Cell(6, 2 + p);
        EXPECT_EQ(cell->Object(), ship);
        EXPECT_EQ(cell->ObjectPart(), p);
        EXPECT_EQ(ship->PartCell(p), cell);
        EXPECT_EQ(ship->PartState(p), ssIntact);
        EXPECT_EQ(BufferFrame(rig, 6, 2 + p), 10 * p);
        EXPECT_EQ(ScreenFrame(rig, 6, 2 + p), 10 * p);
    }
    EXPECT_FALSE(rig.field.HasObjectAt(6, 5));
    // Row 60 is off the grid; the query answers false instead of failing.
    EXPECT_FALSE(rig.field.HasObjectAt(60, 5));
}

TEST(PointerTracking, PreviewFollowsThePointerOverOwnCellsWhilePlacing) {
    FieldRig rig;
    TKVShipGameObject* ship = rig.human.Unplaced("ship2");
    // The stage, the active human and the selected ship must all be set before the pointer moves;
    // the next test leaves out one at a time.
    rig.human.stage = psSetShips;
    rig.field.BeginPlacing(&rig.human);
    rig.field.SelectObject(ship);

    rig.field.TrackPointer(Y(2), X(3));
    EXPECT_EQ(ship->PartCell(0), rig.field.Cell(2, 3));
    EXPECT_EQ(rig.field.PreviewCount(), 2);
    EXPECT_EQ(rig.host.cursor, crPlacing);
    const int changes = rig.host.cursorChanges;

    // Two pixels down and three left of the centre is still inside the 8 x 8 cell, at x = 1, y =
    // 6, so neither preview nor cursor is touched.
    rig.field.TrackPointer(Y(2) + 2, X(3) - 3);  // same cell
    EXPECT_EQ(rig.host.captureReleases, 0);
    EXPECT_EQ(rig.host.cursorChanges, changes);

    rig.field.TrackPointer(Y(2), X(4));
    // Moving to a new cell clears the old preview, which accounts for the one release.
    EXPECT_EQ(rig.host.captureReleases, 1);
    EXPECT_EQ(ship->PartCell(0), rig.field.Cell(2, 4));
    EXPECT_EQ(QPoint(rig.field.LastPointerColumn(), rig.field.LastPointerRow()), QPoint(4, 2));

    rig.field.TrackPointer(Y(2), X(12));  // enemy cell: no preview there
    EXPECT_EQ(rig.field.PreviewCount(), -1);
    // Clearing removes the drawing but not the part's cell, which stays at the last previewed
    // place. To learn whether a preview is showing, ask PreviewCount, not PartCell.
    EXPECT_EQ(ship->PartCell(0), rig.field.Cell(2, 4));
    EXPECT_EQ(rig.host.cursor, crBlocked);
    rig.field.TrackPointer(Y(2), X(10));
    EXPECT_EQ(rig.host.cursor, crFieldDefault) << "a cell of nobody";

    rig.field.TrackPointer(Y(5), X(5));
    rig.field.TrackPointer(2, 2);  // off the field
    EXPECT_EQ(rig.field.PreviewCount(), -1);
    EXPECT_EQ(rig.field.LastPointerRow(), -1);
    EXPECT_EQ(rig.host.cursor, crFieldDefault);

    rig.field.TrackPointer(Y(5), X(5));
    rig.field.ReleasePointer();
    EXPECT_EQ(rig.field.PreviewCount(), -1);
}

TEST(PointerTracking, NoPreviewUnlessPlacingWithASelectedObject) {
    struct Case {
        const char* what;
        TPlayerStage stage;
        bool select;
        bool active;
    };
    for (const Case c :
         {Case{"not in stage 1", psAttack, true, true}, Case{"nothing selected", psSetShips, false, true},
          Case{"no active human", psSetShips, true, false}}) {
        FieldRig rig;
        rig.human.stage = c.stage;
        if (c.active) rig.field.BeginPlacing(&rig.human);
        TKVShipGameObject* ship = rig.human.Unplaced("ship2");
        if (c.select) rig.field.SelectObject(ship);
        rig.field.TrackPointer(Y(1), X(1));
        EXPECT_FALSE(rig.field.CanPreviewAt(1, 1)) << c.what;
        // A part keeps its cell after a preview is cleared, so null here means that none was ever
        // made.
        EXPECT_EQ(ship->PartCell(0), nullptr) << c.what;
    }
}

TEST(Cursors, StageHooksSetTheCursorPairsAndTheWindowMode) {
    FieldRig rig;
    struct Step {
        const char* hook;
        int own, enemy;
    };
    // Probes one cell of each kind in row 0: column 0 is own, 20 the enemy's, 10 the separator.
    // With false as the first argument the cell does not matter: (0, 0) then gives the default
    // cursor.
    auto check = [&](const Step& s) {
        EXPECT_EQ(rig.field.OwnCellCursor(), s.own) << s.hook;
        EXPECT_EQ(rig.field.EnemyCellCursor(), s.enemy) << s.hook;
        rig.field.UpdateCursor(true, 0, 0);
        EXPECT_EQ(rig.host.cursor, s.own) << s.hook;
        rig.field.UpdateCursor(true, 0, 20);
        EXPECT_EQ(rig.host.cursor, s.enemy) << s.hook;
        rig.field.UpdateCursor(true, 0, 10);
        EXPECT_EQ(rig.host.cursor, crFieldDefault) << s.hook;
        rig.field.UpdateCursor(false, 0, 0);
        EXPECT_EQ(rig.host.cursor, crFieldDefault) << s.hook;
    };
    const int nudges = rig.host.nudges;
    rig.field.BeginPlacing(&rig.human);
    EXPECT_EQ(rig.host.nudges, nudges + 1) << "new cursors show at once";
    EXPECT_EQ(rig.field.ActiveHumanPlayer(), &rig.human);
    EXPECT_EQ(rig.host.calls.last(), "EnterPlacement");
    check({"BeginPlacing", crPlacing, crBlocked});
    // Selected here so that EndPlacing has something to drop.
    rig.field.SelectObject(rig.human.objects[0].get());
    rig.field.EndPlacing();
    EXPECT_EQ(rig.field.SelectedObject(), nullptr);
    EXPECT_EQ(rig.host.calls.last(), "LeavePlacement");
    check({"EndPlacing", crBlocked, crBlocked});
    rig.field.BeginAttack();
    check({"BeginAttack", crBlocked, crAttack});
    rig.field.BeginWaiting();
    check({"BeginWaiting", crBlocked, crBlocked});
    rig.field.BeginKillOwnShip();
    check({"BeginKillOwnShip", crDestroyOwnShip, crBlocked});
    // The list collects every notice so far, so this also shows that the four earlier hooks raised
    // none.
    EXPECT_EQ(rig.host.infoKinds, std::vector<int>{ikMine});
    EXPECT_EQ(rig.host.infoTexts.last(), "You are exploded on mine. Select your ship to destroy.");
    rig.field.GameOver(&rig.human, true);
    rig.field.GameOver(&rig.human, false);
    EXPECT_EQ(rig.host.infoKinds, (std::vector<int>{ikMine, ikWin, ikLose}));
    EXPECT_EQ(rig.host.infoTexts.last(), "") << "the dialog's own text and cue";
}

TEST(Cursors, CursorIsSetOnlyWhenItChanges) {
    FieldRig rig;
    rig.field.BeginAttack();
    rig.field.UpdateCursor(true, 3, 15);
    const int changes = rig.host.cursorChanges, nudges = rig.host.nudges;
    // These are enemy cells too, so crAttack stays. Calls are counted because setting the same
    // cursor again would not show in its value.
    rig.field.UpdateCursor(true, 4, 16);
    rig.field.UpdateCursor(true, 5, 17);
    EXPECT_EQ(rig.host.cursorChanges, changes);
    EXPECT_EQ(rig.host.nudges, nudges);
    // Leaving the field swaps crAttack for the default cursor, with exactly one change and one
    // nudge.
    rig.field.UpdateCursor(false, -1, -1);
    EXPECT_EQ(rig.host.cursorChanges, changes + 1);
    EXPECT_EQ(rig.host.nudges, nudges + 1);
}
