/*
 * Paints a TPaintBox into a picture with grab(), sends it synthetic mouse events, and compares
 * single pixels and recorded callbacks. The box is handed a pointer to a screen image that the
 * test owns, so that image is declared before the box and outlives it. Pixel checks multiply
 * logical coordinates by the device pixel ratio of the grab, so they also hold at a scale factor
 * of 2. There is no fixture: each test makes sure the application exists before it builds the
 * widget.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "platform/TVirtualScheduler.h"
#include "presentation/TPaintBox.h"
#include "presentation/TSkinCursors.h"

using namespace karvel;
using namespace controls_test;

TEST(PaintBox, ShowsTheScreenImageOneToOne) {
    EnsureApplication();
    QImage screen = Filled(40, 30, qRgb(0, 0, 120));
    // Even columns of row 7 turn yellow and odd ones stay blue, so blending or a shift by one
    // column changes a checked colour.
    for (int x = 0; x < 40; x += 2) screen.setPixel(x, 7, qRgb(255, 255, 0));
    TPaintBox box;
    box.resize(40, 30);
    box.SetScreen(&screen);
    const QImage shown = box.grab().toImage();
    // At a scale factor of 2 (QT_SCALE_FACTOR) each logical pixel is a sharp 2 x 2 block.
    const int scale = qRound(shown.devicePixelRatio());
    ASSERT_EQ(shown.size(), QSize(40, 30) * scale);
    // At scale 2, logical column 4 covers device columns 8 and 9: 4 * 2 = 8 and 5 * 2 - 1 = 9 must
    // be yellow, and 5 * 2 = 10 already belongs to the blue neighbour.
    EXPECT_EQ(Rgb(shown, 4 * scale, 7 * scale), qRgb(255, 255, 0));
    EXPECT_EQ(Rgb(shown, 5 * scale - 1, 7 * scale), qRgb(255, 255, 0));
    EXPECT_EQ(Rgb(shown, 5 * scale, 7 * scale), qRgb(0, 0, 120));  // no smoothing between neighbours
    EXPECT_EQ(Rgb(shown, 4 * scale, 8 * scale), qRgb(0, 0, 120));
}

TEST(PaintBox, CellMarkIsTheDrawnFrameUnlessTheSkinGivesAPicture) {
    EnsureApplication();
    QImage screen = Filled(60, 40, qRgb(0, 0, 120));
    TPaintBox box;
    box.resize(60, 40);
    box.SetScreen(&screen);
    // Grabs afresh on each call, so a check sees the box as it paints after the latest setter.
    const auto at = [&](int x, int y) {
        const QImage shown = box.grab().toImage();
        const int scale = qRound(shown.devicePixelRatio());
        return Rgb(shown, x * scale, y * scale);
    };
    EXPECT_EQ(at(12, 12), qRgb(0, 0, 120)) << "no mark before one is set";
    box.SetCellMark(QRect(10, 10, 20, 20));
    // The frame: a dark line, bright yellow inside it, the cell itself untouched.
    EXPECT_EQ(at(10, 10), qRgb(20, 20, 20));
    // The cell covers 10 to 29 both ways, so 12 and 27 lie two pixels in from opposite corners.
    EXPECT_EQ(at(12, 12), qRgb(255, 214, 0));
    EXPECT_EQ(at(27, 27), qRgb(255, 214, 0));
    EXPECT_EQ(at(20, 20), qRgb(0, 0, 120));
    EXPECT_EQ(at(9, 9), qRgb(0, 0, 120)) << "nothing outside the cell";
    EXPECT_EQ(screen.pixel(12, 12), qRgb(0, 0, 120)) << "the mark lies over the screen image, not in it";

    // A skin's picture replaces the frame; its top-left pixel's colour is transparent.
    QImage picture = Filled(20, 20, qRgb(255, 0, 255));
    // With the mark at (10, 10), picture row 5 lands on screen row 15. Point (12, 12) is picture
    // pixel (2, 2), magenta like the top-left one, so the screen shows through.
    for (int x = 0; x < 20; ++x) picture.setPixel(x, 5, qRgb(0, 255, 0));
    box.SetCellMarkPicture(picture);
    EXPECT_EQ(at(12, 15), qRgb(0, 255, 0));
    EXPECT_EQ(at(12, 12), qRgb(0, 0, 120));
    box.SetCellMark(QRect(30, 10, 20, 20));
    EXPECT_EQ(at(12, 15), qRgb(0, 0, 120)) << "the old place is repainted";
    EXPECT_EQ(at(32, 15), qRgb(0, 255, 0));
    // A null rectangle takes the mark away.
    box.SetCellMark(QRect());
    EXPECT_EQ(at(32, 15), qRgb(0, 0, 120));
}

TEST(PaintBox, ForwardsTheMouseWithButtonNumbers) {
    EnsureApplication();
    TPaintBox box;
    box.resize(100, 80);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Without tracking, Qt reports moves only while a button is held, and the move before the
    // first press would be lost.
    EXPECT_TRUE(box.hasMouseTracking());
    std::vector<QString> events;
    box.SetOnMouseMove([&](int x, int y) { events.push_back(QString("move %1,%2").arg(x).arg(y)); });
    box.SetOnMouseDown([&](int b, int x, int y) { events.push_back(QString("down %1 %2,%3").arg(b).arg(x).arg(y)); });
    box.SetOnMouseUp([&](int b, int x, int y) { events.push_back(QString("up %1 %2,%3").arg(b).arg(x).arg(y)); });
    QTest::mouseMove(&box, QPoint(10, 12));
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mousePress(&box, Qt::RightButton, {}, QPoint(20, 21));
    QTest::mouseRelease(&box, Qt::RightButton, {}, QPoint(20, 21));
    QTest::mouseClick(&box, Qt::MiddleButton, {}, QPoint(3, 4));
    // Left is 0, right is 1 and middle is 2. A mouseClick arrives as a down and an up at the same
    // point.
    const std::vector<QString> want{"down 0 10,12", "up 0 10,12", "down 1 20,21",
                                    "up 1 20,21",   "down 2 3,4", "up 2 3,4"};
    // Moves are checked for arriving only: QTest's own moves land a pixel off under QT_SCALE_FACTOR.
    std::vector<QString> got;
    int moves = 0;
    for (const QString& e : events) {
        if (e.startsWith("move")) ++moves;
        else got.push_back(e);
    }
    EXPECT_GE(moves, 1);
    EXPECT_EQ(got, want);
}

TEST(PaintBox, HintsArePlainTextAndCursorsComeFromSlots) {
    EnsureApplication();
    TPaintBox box;
    box.SetToolTip("<b>bold</b>");
    // The markup is escaped, because Qt would otherwise take the text for rich text and show it
    // bold.
    EXPECT_TRUE(box.toolTip().contains("&lt;b&gt;"));
    box.SetToolTip(QString());
    EXPECT_TRUE(box.toolTip().isEmpty());

    TVirtualScheduler scheduler;
    TSkinCursors cursors(scheduler);  // nothing loaded: every slot is the arrow
    box.SetCursors(&cursors);
    box.SetCursorSlot(12);
    EXPECT_EQ(box.CursorSlot(), 12);
    // The slot set on the box also reaches the TSkinCursors object, which reports it as applied.
    EXPECT_EQ(cursors.AppliedSlot(), 12);
    EXPECT_EQ(box.cursor().shape(), Qt::ArrowCursor);
}

TEST(PaintBox, TheFirstPaintHandlerRunsOnceOnTheNextTurnAfterThePaint) {
    EnsureApplication();
    QImage screen = Filled(20, 20, qRgb(0, 0, 120));
    TPaintBox box;
    box.resize(20, 20);
    box.SetScreen(&screen);
    int calls = 0;
    box.SetOnFirstPaint([&calls] { ++calls; });
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "nothing before the first paint";
    // grab() paints before it returns, so the handler is due by now but has to wait for the event
    // loop.
    box.grab();
    EXPECT_EQ(calls, 0) << "not inside the paint";
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    box.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "once only";
}
