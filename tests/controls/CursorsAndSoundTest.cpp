/*
 * Checks how the skin's cursor files are chosen, animated and scaled. The fixture writes a small
 * set of files into a temporary folder, each test loads it with LoadCursors before asking for a
 * slot, and a virtual scheduler moves the animation on by exact milliseconds.
 */
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "platform/CursorTestFiles.h"
#include "platform/TVirtualScheduler.h"
#include "presentation/TSkinCursors.h"

using namespace karvel;
using namespace karvel::testfiles;
using namespace controls_test;

namespace {

void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

QByteArray StaticCursor(QColor colour, QPoint hotSpot) {
    return CursorFile({{MarkedImage(16, 16, colour), 32, hotSpot}});
}

// Two frames, 6 and 12 jiffies (100 ms and 200 ms).
QByteArray TwoFrameAni() {
    AniLayout layout;
    // The frames differ in colour and in hot spot, so a test can tell which one is applied.
    layout.frames = {StaticCursor(Qt::red, {3, 4}), StaticCursor(Qt::green, {5, 6})};
    layout.rates = {6, 12};
    return AniFile(layout);
}

// Pixel (8, 8) lies in the middle of the 16 x 16 image, clear of its transparent first column.
QRgb CursorColour(const QCursor& cursor) { return cursor.pixmap().toImage().pixel(8, 8) | 0xFF000000u; }

class SkinCursors : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        WriteFile(dir.filePath("set.ani"), TwoFrameAni());
        // Shares its base name with the animated file but is blue, so blue in slot 10 would mean
        // that the wrong file won.
        WriteFile(dir.filePath("set.cur"), StaticCursor(Qt::blue, {1, 1}));
        WriteFile(dir.filePath("Block.CUR"), StaticCursor(Qt::blue, {2, 9}));
        WriteFile(dir.filePath("attack.cur"), "not a cursor");
        // desship and default are missing
    }

    QTemporaryDir dir;
    TVirtualScheduler scheduler;
    // Built on the scheduler, so it is declared after it and destroyed before it.
    TSkinCursors cursors{scheduler};
};

}  // namespace

TEST_F(SkinCursors, AnimatedPreferredMissingOrBrokenGiveTheArrow) {
    cursors.LoadCursors(dir.path());
    EXPECT_TRUE(cursors.FileOf(10).endsWith("set.ani"));
    EXPECT_TRUE(cursors.File(10)->IsAnimated());
    EXPECT_TRUE(cursors.FileOf(11).endsWith("Block.CUR"));
    for (int slot : {12, 13, 15, 14}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(cursors.IsLoaded(slot));
        EXPECT_EQ(cursors.CursorFor(slot, 1.0).shape(), Qt::ArrowCursor);
    }
    const QCursor block = cursors.CursorFor(11, 1.0);
    EXPECT_EQ(block.shape(), Qt::BitmapCursor);
    EXPECT_EQ(block.hotSpot(), QPoint(2, 9));
}

TEST_F(SkinCursors, AnimationStepsOnItsTimerWhileApplied) {
    cursors.LoadCursors(dir.path());
    QWidget widget;
    cursors.Apply(&widget, 10);
    EXPECT_EQ(CursorColour(widget.cursor()), qRgb(255, 0, 0));
    // The first frame lasts 6 jiffies, 100 ms: red still shows at 99 and green at 100. Another 200
    // ms for the second frame leads back to red.
    scheduler.AdvanceBy(99);
    EXPECT_EQ(CursorColour(widget.cursor()), qRgb(255, 0, 0));
    scheduler.AdvanceBy(1);
    EXPECT_EQ(CursorColour(widget.cursor()), qRgb(0, 255, 0));
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(5, 6));
    scheduler.AdvanceBy(200);
    EXPECT_EQ(CursorColour(widget.cursor()), qRgb(255, 0, 0));

    // A static cursor stops the animation.
    cursors.Apply(&widget, 11);
    // -1 means that nothing is scheduled, so no late step can replace the static cursor.
    EXPECT_EQ(scheduler.NextDue(), -1);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(2, 9));
}

TEST_F(SkinCursors, DoubleDensityKeepsLogicalSizeAndHotSpot) {
    cursors.LoadCursors(dir.path());
    const QCursor cursor = cursors.CursorFor(11, 2.0);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(cursor.pixmap().deviceIndependentSize(), QSizeF(16, 16));
    EXPECT_EQ(cursor.hotSpot(), QPoint(2, 9));
    // Scaled without smoothing: the transparent first column stays sharp, two pixels wide.
    const QImage image = cursor.pixmap().toImage();
    // At double density source column 0 covers pixels 0 and 1. Smoothing would leave partly
    // transparent values on either side of the edge.
    EXPECT_EQ(qAlpha(image.pixel(1, 5)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, 5)), 255);
}
