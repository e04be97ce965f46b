/*
 * Checks where a drawn field cell ends up: in the off-screen picture, on the host's screen, in
 * both or in neither. Most DrawCell tests drive a field shown through a window that starts at
 * column 11, row 2, and read back frame numbers from one sampled pixel per cell. Steps inside a
 * test build on what earlier steps left in the picture, so their order matters, while each test
 * makes its own objects. The later tests turn pixels into cells and construct TPoleGraphics
 * directly to check how it cuts its picture out of the background.
 */
#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "definitions/TBitmapResource.h"
#include "field/TPoleGraphics.h"

using namespace karvel;
using namespace karvel::test;

namespace {

// The fixture field shown through a window: columns 11..20, rows 2..9, at the origin (20, 10).
struct WindowRig {
    // The field takes skin.Path() while it is being constructed, so skin, host and scheduler must
    // stay declared above it: members are initialised in declaration order.
    WindowRig() : field(host, scheduler, skin.Path()) {
        QFile file(skin.Path() + "field.cfg");
        file.open(QIODevice::ReadOnly);
        QString text = QString::fromLatin1(file.readAll());
        file.close();
        // The shifted window comes from rewriting two keys before Setup reads the file.
        // QString::replace changes nothing if the text is absent, so the fixture must hold both
        // keys with the value 0.
        skin.Write("field.cfg", text.replace("leftcoord=0", "leftcoord=11").replace("topcoord=0", "topcoord=2"));
        QImage background(400, 200, QImage::Format_RGB32);
        background.fill(QColor(1, 2, 3));
        field.Setup("field.cfg", &human, background, skin.Path() + "objres.cfg", skin.Path() + "objkv.cfg",
                    skin.Path() + "players_standard.cfg", kX, kY, &opponent);
        frames = field.ObjectBitmap(0);
        // White marks pixels that nothing has drawn on since, and clearing the log drops any
        // updates from Setup, so a later empty list means no cell reached the screen.
        host.screen.fill(Qt::white);
        host.changed.clear();
    }
    // Frame shown at grid cell (row, column) of the field picture and of the screen (-1: none,
    // -2: not on the screen at all).
    int Buffer(int row, int column) const { return FrameAt(field.Graphics()->Buffer(), column * 8 + 3, row * 8 + 3); }
    // Cell (3, 12) is one row and one column into the window, so its sample is at x = 20 + 8 + 3 =
    // 31, y = 10 + 8 + 3 = 21. The 3 keeps clear of the cell's corner pixel, which is masked in
    // the overlay frame tested below.
    int Screen(int row, int column) const {
        if (column < 11 || row < 2) return -2;
        return FrameAt(host.screen, kX + (column - 11) * 8 + 3, kY + (row - 2) * 8 + 3);
    }
    QRgb ScreenPixel(int row, int column) const {
        return host.screen.pixel(kX + (column - 11) * 8 + 3, kY + (row - 2) * 8 + 3);
    }
    static constexpr int kX = 20, kY = 10;
    SkinCopy skin;
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human, opponent;
    TKVPole field;
    const TBitmapResource* frames = nullptr;
};

}  // namespace

TEST(DrawCell, ModesInsideTheShownWindow) {
    WindowRig rig;
    rig.field.DrawCell(dmBufferAndScreen, rig.frames, 3, 12, 5);
    EXPECT_EQ(rig.Buffer(3, 12), 5);
    EXPECT_EQ(rig.Screen(3, 12), 5);
    EXPECT_EQ(rig.host.changed.back(), QRect(20 + 8, 10 + 8, 8, 8));

    rig.field.DrawCell(dmBufferOnly, rig.frames, 3, 13, 6);
    EXPECT_EQ(rig.Buffer(3, 13), 6);
    EXPECT_EQ(rig.ScreenPixel(3, 13), qRgb(255, 255, 255));

    rig.field.DrawCell(dmOverRestored, rig.frames, 3, 12, 7);
    EXPECT_EQ(rig.Buffer(3, 12), 5) << "an overlay leaves the picture alone";
    EXPECT_EQ(rig.Screen(3, 12), 7);
    // The frame's masked pixel shows the cell below it, restored from the picture.
    EXPECT_EQ(rig.host.screen.pixel(20 + 8, 10 + 8), rig.field.Graphics()->Buffer().pixel(12 * 8, 3 * 8));

    // Restoring needs neither bitmap nor frame, since the pixels come from the picture. Column 12
    // loses overlay 7 and shows 5 again; column 13 shows 6 for the first time, as the buffer-only
    // draw never sent it out.
    rig.field.DrawCell(dmRestore, nullptr, 3, 12, -1);
    EXPECT_EQ(rig.Screen(3, 12), 5);
    rig.field.DrawCell(dmRestore, nullptr, 3, 13, -1);
    EXPECT_EQ(rig.Screen(3, 13), 6);

    rig.field.DrawCell(dmRelief, rig.frames, 3, 12, 0);
    EXPECT_EQ(rig.field.Graphics()->Buffer().pixel(12 * 8 + 3, 3 * 8 + 3), qRgb(0, 0, 160));
    EXPECT_EQ(rig.Screen(3, 12), 5) << "relief repaint is for the picture only";
}

// Column 3 lies left of the window and row 0 above it. Out there the overlay and restore modes
// have no effect at all, while the mode that writes both still updates the picture.
TEST(DrawCell, CellsOutsideTheWindowNeverReachTheScreen) {
    WindowRig rig;
    const QImage screen = rig.host.screen;
    rig.field.DrawCell(dmOverRestored, rig.frames, 5, 3, 7);
    rig.field.DrawCell(dmRestore, rig.frames, 5, 3, 7);
    EXPECT_EQ(rig.Buffer(5, 3), -1);
    rig.field.DrawCell(dmBufferAndScreen, rig.frames, 5, 3, 8);
    EXPECT_EQ(rig.Buffer(5, 3), 8) << "mode 0 acts as mode 1";
    rig.field.DrawCell(dmBufferAndScreen, rig.frames, 0, 15, 8);  // above the window
    EXPECT_EQ(rig.Buffer(0, 15), 8);
    EXPECT_EQ(rig.host.screen, screen);
    EXPECT_TRUE(rig.host.changed.empty());
    // The 8 drawn into this cell above gives the check its meaning: relief must wipe it back to
    // sea, outside the window and without a bitmap.
    rig.field.DrawCell(dmRelief, nullptr, 5, 3, 0);
    EXPECT_EQ(rig.Buffer(5, 3), -1) << "mode 4 acts as usual";
    // Requests for cells that do not exist are dropped.
    rig.field.DrawCell(dmBufferAndScreen, rig.frames, 10, 3, 8);
    rig.field.DrawCell(dmBufferAndScreen, rig.frames, -1, 3, 8);
    EXPECT_EQ(rig.host.screen, screen);
}

TEST(DrawCell, RedrawFieldCopiesTheShownWindow) {
    WindowRig rig;
    rig.field.DrawCell(dmBufferOnly, rig.frames, 9, 20, 4);
    rig.field.RedrawField();
    EXPECT_EQ(rig.Screen(9, 20), 4);
    EXPECT_EQ(rig.ScreenPixel(2, 11), qRgb(0, 0, 160));
    EXPECT_EQ(rig.host.changed.back(), QRect(20, 10, 10 * 8, 8 * 8));
    EXPECT_EQ(rig.host.screen.pixel(20 + 80, 10), qRgb(255, 255, 255)) << "nothing right of the window";
    EXPECT_EQ(rig.host.screen.pixel(20, 10 + 64), qRgb(255, 255, 255)) << "nothing below it";
}

TEST(DrawCell, NothingIsDrawnWithDrawingOff) {
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human, opponent;
    TKVPole field(host, scheduler, FixtureSkin());
    // Switched off before Setup, so Graphics() stays null; preview, placement, shot and redraw
    // must all work without it.
    field.SetDrawingEnabled(false);
    field.Setup("field.cfg", &human, QImage(), FixtureSkin() + "objres.cfg", FixtureSkin() + "objkv.cfg",
                FixtureSkin() + "players_standard.cfg", 0, 0, &opponent);
    EXPECT_EQ(field.Graphics(), nullptr);
    TKVShipGameObject* ship = human.Unplaced("ship2");
    field.PreviewObject(ship, 0, 0);
    field.PlaceObject(ship, 0, 0);
    EXPECT_EQ(field.ShootAt(&opponent, 0, 0, false), srHit);
    // Runs the scheduler dry, so that drawing queued for later by the shot would be caught too.
    while (scheduler.Step()) {}
    field.RedrawField();
    EXPECT_TRUE(host.changed.empty());
    EXPECT_EQ(host.screen.pixel(3, 3), qRgb(255, 255, 255));
}

TEST(DrawCell, WithoutAScreenOnlyThePictureChanges) {
    FieldRig rig;
    rig.host.withScreen = false;
    rig.field.DrawCell(dmBufferAndScreen, rig.field.ObjectBitmap(0), 1, 1, 3);
    rig.field.DrawCell(dmOverRestored, rig.field.ObjectBitmap(0), 1, 2, 3);
    EXPECT_EQ(FrameAt(rig.field.Graphics()->Buffer(), 1 * 8 + 3, 1 * 8 + 3), 3);
    EXPECT_EQ(FrameAt(rig.field.Graphics()->Buffer(), 2 * 8 + 3, 1 * 8 + 3), -1);
}

TEST(CellAtPoint, EdgesOfTheShownWindow) {
    WindowRig rig;  // window columns 11..20, rows 2..9 at (20, 10), cells 8 x 8
    struct Case {
        int y, x;
        bool inside;
        int row, column;
    };
    // Points are given y first. An index is the distance from the origin divided by 8, plus the
    // window's first row or column: (18, 28) gives 8 / 8 + 2 = 3 and 8 / 8 + 11 = 12.
    const Case cases[] = {
        {10, 20, true, 2, 11},  // the origin is cell (top, left)
        {10, 19, false, 0, 0},  // one pixel left
        {9, 20, false, 0, 0},   // one pixel above
        {17, 27, true, 2, 11},
        {18, 28, true, 3, 12},
        {10 + 63, 20 + 79, true, 9, 20},  // the last pixel of the window
        {10 + 64, 20 + 79, false, 0, 0},  // one below it
        {10 + 63, 20 + 80, false, 0, 0},  // one right of it
    };
    for (const Case& c : cases) {
        int row = -5, column = -5;
        EXPECT_EQ(rig.field.CellAtPoint(c.y, c.x, row, column), c.inside) << c.y << "," << c.x;
        if (c.inside) {
            EXPECT_EQ(QPoint(column, row), QPoint(c.column, c.row)) << c.y << "," << c.x;
        }
    }
}

TEST(PoleGraphics, CellAtAndPaintCell) {
    FakeHost host;
    QImage background(200, 100, QImage::Format_RGB32);
    background.fill(Qt::black);
    background.setPixel(33, 12, qRgb(9, 9, 9));  // (left 30, top 10) + (3, 2): buffer pixel (3, 2)
    // After the cell size come top 10, left 30, 4 rows and 5 columns, hence a picture of 5 * 8 by
    // 4 * 8 pixels.
    TPoleGraphics graphics(host, background, 8, 8, 10, 30, 4, 5);
    EXPECT_EQ(graphics.Buffer().size(), QSize(40, 32));
    EXPECT_EQ(graphics.Buffer().pixel(3, 2), qRgb(9, 9, 9));
    int row = -1, column = -1;
    EXPECT_FALSE(graphics.CellAt(10, 29, row, column));
    EXPECT_FALSE(graphics.CellAt(9, 30, row, column));
    EXPECT_TRUE(graphics.CellAt(10, 30, row, column));
    EXPECT_EQ(QPoint(column, row), QPoint(0, 0));
    // 17 / 8 = 2 rows down and 8 / 8 = 1 column across; QPoint takes the column first, so the pair
    // reads (1, 2).
    EXPECT_TRUE(graphics.CellAt(10 + 17, 30 + 8, row, column));
    EXPECT_EQ(QPoint(column, row), QPoint(1, 2));
    // Grid cell (column 4, row 3) shown at window cell (0, 1).
    graphics.PaintCell(dmBufferAndScreen, nullptr, 0, 4, 3, 0, 1);
    EXPECT_EQ(host.changed.back(), QRect(30, 18, 8, 8));
    EXPECT_EQ(host.screen.pixel(31, 19), graphics.Buffer().pixel(33, 25));
}

TEST(PoleGraphics, BufferIsBlackWhereTheBackgroundEnds) {
    FakeHost host;
    QImage background(60, 40, QImage::Format_RGB32);
    background.fill(qRgb(5, 6, 7));
    const QRgb black = qRgb(0, 0, 0), sea = qRgb(5, 6, 7);
    // A 4 x 2 grid of 10 x 10 cells (40 x 20) with its top-left corner at (left, top) of the background.
    const struct {
        int left, top;
        bool nullBackground;
        QRgb topLeft, bottomRight;
    } cases[] = {
        {10, 10, false, sea, sea},    // wholly on the background
        {30, 30, false, sea, black},  // past its right and bottom edges
        {-5, -5, false, black, sea},  // before its top-left corner
        {0, 0, true, black, black},   // no background at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1,%2").arg(c.left).arg(c.top).toStdString());
        const TPoleGraphics graphics(host, c.nullBackground ? QImage() : background, 10, 10, c.top, c.left, 2, 4);
        ASSERT_EQ(graphics.Buffer().size(), QSize(40, 20));
        EXPECT_EQ(graphics.Buffer().pixel(0, 0), c.topLeft);
        // Picture pixel (39, 19) is background pixel (left + 39, top + 19): from (30, 30) that is
        // (69, 49), beyond 60 x 40, and from (-5, -5) it is (34, 14), inside.
        EXPECT_EQ(graphics.Buffer().pixel(39, 19), c.bottomRight);
    }
}
