/*
 * Checks how field objects play their frame sequences on the virtual clock, first with a bare
 * one-part object, then with ships, mines and the splash. A sequence belongs either to one part or
 * to the whole object, and one can be queued behind another. Playing frames go to the screen as
 * overlays, while closing frames are drawn into the field's own buffer, so the tests read both
 * pictures. Ship tests follow the chain from a hit through flash and burning to the crash and its
 * wreck.
 */
#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "definitions/TBitmapResource.h"
#include "field/TPoleGraphics.h"

using namespace karvel;
using namespace karvel::test;

namespace {

// Slots left at -1 hold no frame. The closing frame and the pass count have fixed slots of their
// own and are written last, so a row of two frames still carries both where the animation looks
// for them.
TFrameRow Row(std::initializer_list<int> frames, int last, int passes) {
    TFrameRow row;
    row.fill(-1);
    int j = 0;
    for (int f : frames) row[j++] = f;
    row[kFrameRowLastFrame] = last;
    row[kFrameRowPassCount] = passes;
    return row;
}

// Samples a point inside the 8 pixel cell, away from its edges: row 2, column 3 reads pixel (27,
// 19) of the field picture.
int BufferFrame(const TKVPole& field, int row, int column) {
    return FrameAt(field.Graphics()->Buffer(), column * 8 + 3, row * 8 + 3);
}

// The screen shows the field shifted by its origin, so row 2, column 3 reads pixel (47, 29) here.
int ScreenFrame(const FieldRig& rig, int row, int column) {
    return FrameAt(rig.host.screen, FieldRig::kOriginX + column * 8 + 3, FieldRig::kOriginY + row * 8 + 3);
}

// Steps the virtual clock until the object stops animating; returns the number of its ticks.
int TicksUntilIdle(TVirtualScheduler& scheduler, const TGameObject& object, int limit = 1000) {
    // Each scheduler step is counted, so the result belongs to this object alone only while
    // nothing else is scheduled. The limit ends the loop for sequences that run very long, such as
    // burning with its 10000 passes.
    int ticks = 0;
    while (object.IsAnimating() && ticks < limit && scheduler.Step()) ++ticks;
    return ticks;
}

// A one-part object of the fixture's ship4 sheet lying on cell (2, 3).
struct OnePart {
    // The part is put on its cell directly, without PlaceObject, so no placing rule, ship state or
    // stay frame gets in the way of the sequences under test.
    explicit OnePart(FieldRig& rig)
        : object(rig.scheduler, otShip, "probe", 1, "0", "", "", &rig.human, rig.field.ObjectBitmap(0), 150) {
        object.SetPartCell(0, rig.field.Cell(2, 3));
    }
    TGameObject object;
};

}  // namespace

TEST(GameObjectAnimation, WholeSequenceTicksFollowThePassCount) {
    struct Case {
        int passes;
        int ticks;
    };
    // One tick is spent per frame and pass, and a positive count adds a closing tick: 4 * 1 + 1 =
    // 5 and 4 * 2 + 1 = 9. Zero or a negative count plays the four frames once and ends without
    // that extra tick.
    for (const Case c : {Case{1, 5}, Case{0, 4}, Case{-3, 4}, Case{2, 9}}) {
        FieldRig rig;
        OnePart probe(rig);
        TFrameRows rows{};
        rows[0] = Row({10, 11, 12, 13}, 17, c.passes);
        probe.object.StartWholeAnimation(150, rows, false, false);
        EXPECT_EQ(TicksUntilIdle(rig.scheduler, probe.object), c.ticks) << "pass count " << c.passes;
        // The final frame is drawn for good when the sequence stops.
        EXPECT_EQ(BufferFrame(rig.field, 2, 3), 17);
        // The closing frame must reach the screen as well as the buffer, or the window would keep
        // showing the last overlay.
        EXPECT_EQ(ScreenFrame(rig, 2, 3), 17);
    }
}

// A part sequence has no closing tick, unlike a whole one: four frames take 4 ticks for a count of
// 0 or 1, and 12 for a count of 3.
TEST(GameObjectAnimation, PartSequencePassCountsZeroAndOneBothPlayOnce) {
    for (int passes : {0, 1, 3}) {
        FieldRig rig;
        OnePart probe(rig);
        probe.object.StartPartAnimation(0, 150, Row({10, 11, 12, 13}, -1, passes), false, false, false);
        EXPECT_EQ(TicksUntilIdle(rig.scheduler, probe.object), 4 * std::max(passes, 1)) << passes;
    }
}

TEST(GameObjectAnimation, FramesAreOverlaidOnTheScreenAtTheFrameInterval) {
    FieldRig rig;
    OnePart probe(rig);
    const int sea = BufferFrame(rig.field, 2, 3);
    probe.object.StartPartAnimation(0, 150, Row({10, 11}, -1, 1), false, false, false);
    // Starting draws nothing yet; the first frame appears one full interval later.
    EXPECT_EQ(rig.scheduler.NextDue(), 150);
    rig.scheduler.Step();
    EXPECT_EQ(ScreenFrame(rig, 2, 3), 10);
    EXPECT_EQ(BufferFrame(rig.field, 2, 3), sea) << "an overlay leaves the field picture alone";
    rig.scheduler.Step();
    EXPECT_EQ(ScreenFrame(rig, 2, 3), 11);
    // The tick that draws the last frame also ends the sequence, so two frames take exactly two
    // ticks.
    EXPECT_FALSE(probe.object.IsAnimating());
}

TEST(GameObjectAnimation, QueueingOnABusyPartKeepsOnlyTheLastSequence) {
    FieldRig rig;
    OnePart probe(rig);
    // Idle: queue-if-busy starts at once.
    probe.object.StartPartAnimation(0, 150, Row({10, 11}, -1, 1), true, false, false);
    EXPECT_TRUE(probe.object.PartTimerRunning(0));
    EXPECT_EQ(probe.object.CurrentRow(0)[0], 10);
    // The first flag asks to queue when the part is busy. There is one queue slot, so the row
    // starting with 30 replaces the row with 20, which is not played at all.
    probe.object.StartPartAnimation(0, 150, Row({20}, -1, 1), true, false, false);
    probe.object.StartPartAnimation(0, 150, Row({30, 31, 32}, 33, 1), true, false, false);
    EXPECT_EQ(probe.object.CurrentRow(0)[0], 10);
    EXPECT_EQ(probe.object.QueuedRow(0)[0], 30);
    // Two ticks finish the running row and three play the queued one. A tick for frame 20 would
    // make the sum 6.
    EXPECT_EQ(TicksUntilIdle(rig.scheduler, probe.object), 2 + 3);
    EXPECT_EQ(BufferFrame(rig.field, 2, 3), 33);
}

// A whole sequence moves all parts together, so when queued it has to wait until the part's own
// timer has stopped.
TEST(GameObjectAnimation, WholeSequenceQueuedBehindAPartWaitsForIt) {
    FieldRig rig;
    OnePart probe(rig);
    probe.object.StartPartAnimation(0, 150, Row({10, 11, 12}, -1, 1), false, false, false);
    TFrameRows rows{};
    rows[0] = Row({40, 41}, 42, 1);
    probe.object.StartWholeAnimation(150, rows, true, false);
    EXPECT_TRUE(probe.object.WholeSequenceQueued());
    EXPECT_FALSE(probe.object.WholeTimerRunning());
    // The third tick plays the part's last frame and, within the same step, starts the whole
    // sequence. That sequence has not ticked yet, which is why three more ticks follow: two frames
    // and the closing one.
    for (int i = 0; i < 3; ++i) rig.scheduler.Step();
    EXPECT_FALSE(probe.object.PartTimerRunning(0));
    EXPECT_TRUE(probe.object.WholeTimerRunning());
    EXPECT_FALSE(probe.object.WholeSequenceQueued());
    EXPECT_EQ(TicksUntilIdle(rig.scheduler, probe.object), 3);
    EXPECT_EQ(BufferFrame(rig.field, 2, 3), 42);
}

TEST(GameObjectAnimation, EmptyCrashRowStillLeavesItsWreck) {
    FieldRig rig;
    OnePart probe(rig);
    TFrameRows rows{};
    // With no frame in the row there is nothing to overlay, yet the closing frame 19 must still be
    // drawn into the buffer.
    rows[0] = Row({}, 19, 1);
    probe.object.StartWholeAnimation(150, rows, false, false);
    TicksUntilIdle(rig.scheduler, probe.object);
    EXPECT_EQ(BufferFrame(rig.field, 2, 3), 19);
}

// The fleet of the fixture skin: ship2 is the first two-part ship of the human player.
struct Fleet : FieldRig {
    // Previewing first runs the placing rules, so a bad cell in a test fails here instead of
    // confusing later checks. PlaceObject itself also works without a preview. The name must still
    // have an unplaced object.
    TKVShipGameObject* Place(const QString& name, int row, int column, FakeOwner& owner) {
        TKVShipGameObject* ship = owner.Unplaced(name);
        field.PreviewObject(ship, row, column);
        EXPECT_EQ(ship->GetState(), ssMayStay);
        field.PlaceObject(ship, row, column);
        return ship;
    }
};

// On this sheet part 1 uses the frames of part 0 plus 10: stay 0 and 10, crash from 7 and 17,
// wreck 9 and 19. The expected numbers below follow from that.
TEST(ShipGameObject, TwoPartShipFlashesBurnsThenCrashesWhenTheMasterFlashEnds) {
    Fleet rig;
    TKVShipGameObject* ship = rig.Place("ship2", 0, 0, rig.human);
    EXPECT_EQ(ship->GetState(), ssIntact);
    EXPECT_EQ(BufferFrame(rig.field, 0, 0), 0);  // stay-on-field frames of part 0 and 1
    EXPECT_EQ(BufferFrame(rig.field, 0, 1), 10);

    EXPECT_EQ(ship->Hit(0), srHit);
    EXPECT_EQ(ship->GetState(), ssDamaged);
    EXPECT_EQ(ship->PartState(0), ssDamaged);
    EXPECT_EQ(ship->HitPartCount(), 1);
    EXPECT_EQ(ship->CurrentRow(0)[0], 2) << "hit flash first";
    EXPECT_EQ(ship->QueuedRow(0)[0], 4) << "burning queued behind it";
    // The flash has two frames. The second step ends it and moves the queued burning into the
    // running row.
    rig.scheduler.Step();
    rig.scheduler.Step();
    EXPECT_TRUE(ship->PartTimerRunning(0));
    EXPECT_EQ(ship->CurrentRow(0)[0], 4);
    // The count is so high that burning goes on until something else stops it, here the crash of
    // the whole ship.
    EXPECT_EQ(ship->CurrentRow(0)[kFrameRowPassCount], 10000);

    EXPECT_EQ(ship->Hit(0), srInvalid) << "the hit part is no target any more";
    EXPECT_EQ(ship->Hit(1), srDestroyed);
    EXPECT_EQ(ship->GetState(), ssDestroyed);
    // The master part is the one whose flash must end before the crash may begin. It is the part
    // hit last, and it goes back to -1 once the crash has started.
    EXPECT_EQ(ship->MasterPart(), 1);
    EXPECT_TRUE(ship->WholeSequenceQueued());
    // Part 1 flashes two frames; its end stops the burning and starts the crash.
    for (int guard = 0; guard < 10 && !ship->WholeTimerRunning(); ++guard) rig.scheduler.Step();
    EXPECT_TRUE(ship->WholeTimerRunning());
    EXPECT_FALSE(ship->AnyPartTimerRunning());
    EXPECT_EQ(ship->MasterPart(), -1);
    EXPECT_EQ(ship->CurrentRow(0)[0], 7);
    EXPECT_EQ(ship->CurrentRow(1)[0], 17);
    EXPECT_EQ(TicksUntilIdle(rig.scheduler, *ship), 3);
    EXPECT_EQ(BufferFrame(rig.field, 0, 0), 9);
    EXPECT_EQ(BufferFrame(rig.field, 0, 1), 19);
    EXPECT_EQ(ship->Hit(1), srInvalid);
}

TEST(ShipGameObject, QueuedBurningAndTheCrashRepaintTheReliefFirstButTheFlashDoesNot) {
    Fleet rig;
    TKVShipGameObject* ship = rig.Place("ship2", 0, 0, rig.human);
    ASSERT_EQ(ship->Hit(0), srHit);
    rig.scheduler.Step();
    rig.scheduler.Step();
    EXPECT_EQ(BufferFrame(rig.field, 0, 0), 0) << "the flash is overlaid on the ship as it lies";
    // The burning row is already current here, but the relief is repainted on its first tick, so
    // the buffer still held the stay frame just above.
    ASSERT_EQ(ship->CurrentRow(0)[0], 4);
    rig.scheduler.Step();
    EXPECT_EQ(BufferFrame(rig.field, 0, 0), -1) << "the burning starts from the bare sea";
    EXPECT_EQ(ScreenFrame(rig, 0, 0), 4);

    ASSERT_EQ(ship->Hit(1), srDestroyed);
    // Part 0 is burning on the same clock, so some steps belong to it and not to the flash. The
    // loop therefore waits for the state instead of counting ticks, and the guard keeps a failure
    // from hanging the test.
    for (int guard = 0; guard < 10 && !ship->WholeTimerRunning(); ++guard) rig.scheduler.Step();
    ASSERT_TRUE(ship->WholeTimerRunning());
    // The crash timer runs but has not ticked, so part 1 still lies in the buffer with its stay
    // frame.
    EXPECT_EQ(BufferFrame(rig.field, 0, 1), 10);
    rig.scheduler.Step();
    EXPECT_EQ(BufferFrame(rig.field, 0, 1), -1) << "the crash starts from the bare sea";
    EXPECT_EQ(ScreenFrame(rig, 0, 0), 7);
    EXPECT_EQ(ScreenFrame(rig, 0, 1), 17);
}

TEST(ShipGameObject, OnePartObjectsAnswerByType) {
    Fleet rig;
    TKVShipGameObject* mine = rig.Place("mine", 0, 0, rig.human);
    TKVShipGameObject* single = rig.Place("ship1", 0, 2, rig.human);

    EXPECT_EQ(mine->Hit(0), srMineExploded);
    EXPECT_TRUE(mine->WholeTimerRunning()) << "a mine crashes at once, without a flash";
    EXPECT_FALSE(mine->AnyPartTimerRunning());

    EXPECT_EQ(single->Hit(0), srDestroyed);
    EXPECT_TRUE(single->PartTimerRunning(0)) << "a ship flashes before its crash";
    EXPECT_TRUE(single->WholeSequenceQueued());
    // The mine's crash shares this scheduler and is stepped along with the ship, so the tick count
    // is not compared.
    TicksUntilIdle(rig.scheduler, *single);
    EXPECT_EQ(BufferFrame(rig.field, 0, 2), 9);
    EXPECT_EQ(single->Hit(0), srInvalid);
    EXPECT_EQ(mine->Hit(0), srInvalid);
}

TEST(ShipGameObject, UnplacedOrOutOfRangePartsAreInvalidTargets) {
    Fleet rig;
    TKVShipGameObject* ship = rig.human.Unplaced("ship3");
    EXPECT_EQ(ship->Hit(0), srInvalid);
    // Placed without a preview, which is enough to make its parts valid targets.
    rig.field.PlaceObject(ship, 5, 5);
    EXPECT_EQ(ship->Hit(-1), srInvalid);
    EXPECT_EQ(ship->Hit(3), srInvalid);
    // Hitting from the last part to the first shows that sinking depends on how many parts are hit
    // and not on their order.
    EXPECT_EQ(ship->Hit(2), srHit);
    EXPECT_EQ(ship->Hit(1), srHit);
    EXPECT_EQ(ship->Hit(0), srDestroyed);
}

TEST(ShipGameObject, WithoutFramesItDrawsNothingButStillPlays) {
    Fleet rig;
    TShipSpriteConfigurationParameters sprite;
    // The last argument is the sprite bitmap, absent here. The object starts as ssCannotStay, so
    // the ssMayStay below can come only from the preview's rule check.
    TKVShipGameObject ship(rig.scheduler, otShip, ssCannotStay, sprite, "blind", 2, "0,1", "", "", &rig.human, nullptr);
    const QImage before = rig.field.Graphics()->Buffer();
    rig.field.PreviewObject(&ship, 4, 4);
    ASSERT_EQ(ship.GetState(), ssMayStay);
    rig.field.PlaceObject(&ship, 4, 4);
    EXPECT_EQ(ship.Hit(0), srHit);
    EXPECT_EQ(ship.Hit(1), srDestroyed);
    TicksUntilIdle(rig.scheduler, ship);
    EXPECT_EQ(rig.field.Graphics()->Buffer(), before);
}

TEST(ShipGameObject, LastIntactPartAndFirstPartCells) {
    Fleet rig;
    TKVShipGameObject* ship = rig.human.Unplaced("ship4");
    // No cell has row or column -7, so an unwanted write to the outputs would show.
    int row = -7, column = -7;
    ship->LastIntactPartCell(row, column);
    ship->FirstPartCell(row, column);
    EXPECT_EQ(row, -7) << "outputs untouched without cells";
    ship->Rotate();
    rig.field.PreviewObject(ship, 3, 2);
    rig.field.PlaceObject(ship, 3, 2);
    ship->FirstPartCell(row, column);
    EXPECT_EQ(QPoint(column, row), QPoint(2, 3));
    // Turned, the ship lies down column 2 on rows 3 to 6. Part 3 on row 6 is hit, which leaves
    // part 2 on row 5 as the last intact one.
    ship->Hit(3);
    ship->LastIntactPartCell(row, column);
    EXPECT_EQ(QPoint(column, row), QPoint(2, 5));
}

TEST(AnimationGameObject, SplashPlaysOnceAndLeavesItsMark) {
    FieldRig rig;
    // Setup has already handed the splash to the human player. at() throws if there is none, where
    // plain indexing would be undefined.
    TAnimationGameObject* splash = rig.human.animations.at(0).get();
    EXPECT_TRUE(splash->PlaysOnRelief(0));
    EXPECT_FALSE(splash->PlaysOnRelief(1));
    rig.field.PlaceAnimation(splash, 7, 14);
    splash->Play();
    EXPECT_EQ(rig.scheduler.NextDue(), 120);
    EXPECT_EQ(TicksUntilIdle(rig.scheduler, *splash), 4);  // three frames and the closing tick
    // The mark has green 100, which FrameAt would report as -1, so the pixel is read directly.
    const QRgb mark = rig.field.Graphics()->Buffer().pixel(14 * 8 + 3, 7 * 8 + 3);
    EXPECT_EQ(qRed(mark), 3);
    EXPECT_EQ(qGreen(mark), 100);
    // Moved on: the old mark stays, the new cell gets its own.
    splash->Stop();
    rig.field.PlaceAnimation(splash, 8, 15);
    splash->Play();
    TicksUntilIdle(rig.scheduler, *splash);
    EXPECT_EQ(qRed(rig.field.Graphics()->Buffer().pixel(15 * 8 + 3, 8 * 8 + 3)), 3);
    EXPECT_EQ(qRed(rig.field.Graphics()->Buffer().pixel(14 * 8 + 3, 7 * 8 + 3)), 3);
}

TEST(AnimationGameObject, ReliefListMatchesWholeNumbersOnly) {
    TVirtualScheduler scheduler;
    TAnimationSpriteConfigurationParameters sprite;
    // A plain text search would wrongly find 2 inside 12 and 3 inside -3. The numbers 2 and 3 in
    // the second loop catch that.
    TAnimationGameObject splash(scheduler, "s", 1, "0", sprite, nullptr, "1,12,-3");
    for (int relief : {1, 12, -3}) EXPECT_TRUE(splash.PlaysOnRelief(relief)) << relief;
    for (int relief : {2, 0, 3, 21}) EXPECT_FALSE(splash.PlaysOnRelief(relief)) << relief;
}
