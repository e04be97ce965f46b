/*
 * Runs the cursor reader over files assembled in memory by the builders in CursorTestFiles.h. Good
 * files are checked through their frames, hot spots and steps, where a step names a frame and how
 * long it shows. Damaged files start as good ones with a few bytes or one layout setting changed,
 * and must be refused with a fitting message. The last tests cut and flip bytes throughout, load
 * from disk and build Qt cursors.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/CursorTestFiles.h"
#include "platform/TCursorFile.h"

using namespace karvel;
using namespace karvel::testfiles;

namespace {

// Red, blue and transparent pixels run in diagonals, so rows read upside down or columns read
// backwards would not match. With the black that CursorBitmap adds, the palette has three entries,
// too many for 1 bit.
QImage Palette4x2() {
    QImage img(9, 3, QImage::Format_ARGB32);  // odd width exercises row padding
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgba(0, 0, 0, 0)};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, colours[(x + y) % 3]);
    return img;
}

// Three steps show two frames in the order 0, 1, 0. The frames differ in colour and hot spot, so a
// test can tell which one it got.
QByteArray TwoFrameAni() {
    AniLayout layout;
    layout.frames = {CursorFile({{MarkedImage(32, 32, Qt::red), 32, {3, 4}}}),
                     CursorFile({{MarkedImage(32, 32, Qt::green), 32, {5, 6}}})};
    layout.stepCount = 3;
    layout.rates = {6, 12, 30};
    layout.sequence = {0, 1, 0};
    return AniFile(layout);
}

}  // namespace

TEST(TCursorFile, StaticCursorKeepsPixelsMaskAndHotSpotAtEveryDepth) {
    for (int bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        // One bit leaves room for two colours, black and white, so this depth needs a simpler
        // picture.
        const QImage source = bits == 1 ? MarkedImage(9, 3, Qt::white) : Palette4x2();
        TCursorFile cursor;
        ASSERT_TRUE(cursor.LoadFromData(CursorFile({{source, bits, {7, 2}}}))) << cursor.Error().toStdString();
        EXPECT_FALSE(cursor.IsAnimated());
        ASSERT_EQ(cursor.FrameCount(), 1);
        EXPECT_EQ(cursor.StepCount(), 1);
        EXPECT_EQ(cursor.StepMilliseconds(0), 0);
        EXPECT_EQ(cursor.Frame(0).hotSpot, QPoint(7, 2));
        const QImage& image = cursor.Frame(0).image;
        ASSERT_EQ(image.size(), source.size());
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QRgb want = source.pixel(x, y), got = image.pixel(x, y);
                ASSERT_EQ(qAlpha(got), qAlpha(want)) << x << "," << y;
                // A transparent pixel shows no colour, so its alpha is all that has to match.
                if (qAlpha(want)) {
                    ASSERT_EQ(got | 0xFF000000u, want | 0xFF000000u) << x << "," << y;
                }
            }
    }
}

TEST(TCursorFile, PicksThePointerSizedEntryAndIconsPointAtTheirCentre) {
    TCursorFile cursor;
    // The 32 pixel entry stands in the middle, so taking the first, the last or the largest one
    // would fail.
    ASSERT_TRUE(cursor.LoadFromData(CursorFile({{MarkedImage(16, 16, Qt::red), 32, {1, 1}},
                                                {MarkedImage(32, 32, Qt::blue), 32, {9, 10}},
                                                {MarkedImage(48, 48, Qt::green), 32, {2, 2}}})));
    EXPECT_EQ(cursor.Frame(0).image.width(), 32);
    EXPECT_EQ(cursor.Frame(0).hotSpot, QPoint(9, 10));

    // Type 1 makes this an icon, which has no hot spot of its own. The expected point is half of
    // 32 each way.
    ASSERT_TRUE(cursor.LoadFromData(CursorFile({{MarkedImage(32, 32, Qt::red), 32, {}}}, 1)));
    EXPECT_EQ(cursor.Frame(0).hotSpot, QPoint(16, 16));

    // A hot spot beyond the picture stays on its edge.
    ASSERT_TRUE(cursor.LoadFromData(CursorFile({{MarkedImage(32, 32, Qt::red), 32, {200, 40}}})));
    // Both coordinates are held to the last pixel, 32 - 1, each on its own: 200 and 40 both become
    // 31.
    EXPECT_EQ(cursor.Frame(0).hotSpot, QPoint(31, 31));
}

TEST(TCursorFile, AnimatedCursorFollowsItsSequenceAndRates) {
    TCursorFile cursor;
    ASSERT_TRUE(cursor.LoadFromData(TwoFrameAni())) << cursor.Error().toStdString();
    EXPECT_TRUE(cursor.IsAnimated());
    ASSERT_EQ(cursor.FrameCount(), 2);
    EXPECT_EQ(cursor.Frame(0).hotSpot, QPoint(3, 4));
    EXPECT_EQ(cursor.Frame(1).hotSpot, QPoint(5, 6));
    // Column 0 is transparent in every MarkedImage, so the colour is read further in.
    EXPECT_EQ(cursor.Frame(1).image.pixel(5, 5), QColor(Qt::green).rgba());
    ASSERT_EQ(cursor.StepCount(), 3);
    EXPECT_EQ(cursor.StepFrame(0), 0);
    EXPECT_EQ(cursor.StepFrame(1), 1);
    EXPECT_EQ(cursor.StepFrame(2), 0);
    EXPECT_EQ(cursor.StepJiffies(1), 12);
    // A jiffy is 1/60 s, so 6 jiffies give 6 * 1000 / 60 = 100 ms.
    EXPECT_EQ(cursor.StepMilliseconds(0), 100);
    EXPECT_EQ(cursor.StepMilliseconds(1), 200);
    EXPECT_EQ(cursor.StepMilliseconds(2), 500);
}

TEST(TCursorFile, WithoutRateOrSequenceEveryFrameIsAStepAtTheDefaultRate) {
    AniLayout layout;
    layout.frames = {CursorFile({{MarkedImage(8, 8, Qt::red), 4, {}}}),
                     CursorFile({{MarkedImage(8, 8, Qt::blue), 8, {}}}),
                     CursorFile({{MarkedImage(8, 8, Qt::green), 24, {}}})};
    layout.defaultRate = 3;
    // Without the INFO list the header chunk comes right after ACON; TwoFrameAni covers the other
    // arrangement.
    layout.withInfo = false;
    TCursorFile cursor;
    ASSERT_TRUE(cursor.LoadFromData(AniFile(layout))) << cursor.Error().toStdString();
    ASSERT_EQ(cursor.StepCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cursor.StepFrame(i), i);
        EXPECT_EQ(cursor.StepMilliseconds(i), 50);
    }
    // A rate of 0 would spin the step timer; it becomes one jiffy.
    layout.defaultRate = 0;
    ASSERT_TRUE(cursor.LoadFromData(AniFile(layout)));
    EXPECT_EQ(cursor.StepJiffies(0), 1);
}

TEST(TCursorFile, RefusesDamagedFilesWithAMessage) {
    const QByteArray good = CursorFile({{MarkedImage(32, 32, Qt::red), 32, {1, 1}}});
    QByteArray badType = good;
    // Bytes 2 and 3 hold the file type, where 1 is an icon and 2 a cursor.
    badType[2] = 3;
    QByteArray noImages = good;
    // Byte 4 is the low byte of the image count, which drops from 1 to 0.
    noImages[4] = 0;
    QByteArray farOffset = good;
    // The directory entry starts at 6 and keeps its image offset 12 bytes in. Changing the top
    // byte turns offset 22 into 0x70000016.
    farOffset[18 + 3] = 0x70;  // image offset far past the end
    QByteArray depth = good;
    // The bitmap header starts at 22, after 6 + 16 bytes of directory, and holds its colour depth
    // at byte 14.
    depth[22 + 14] = 7;
    QByteArray wide = good;
    wide[22 + 5] = 0x10;  // bitmap width 4096 + 32

    AniLayout ani;
    ani.frames = {good, good};
    // Each change is made to a copy, so no case inherits the damage of another.
    auto aniWith = [&](auto change) {
        AniLayout s = ani;
        change(s);
        return AniFile(s);
    };
    QByteArray notAcon = AniFile(ani);
    notAcon.replace(8, 4, "WAVE");
    QByteArray longRiff = AniFile(ani);
    // Byte 5 is the second byte of the RIFF size, which grows from 8672 to 32736, far more than
    // the file holds.
    longRiff[5] = 0x7f;
    QByteArray noHeader = AniFile(ani);
    // Only the tag changes. The chunk sizes still add up, so the missing header is the one thing
    // left to report.
    noHeader.replace(noHeader.indexOf("anih"), 4, "junk");
    QByteArray brokenFrame = AniFile(ani);
    // Skipping 8 bytes of tag and size leads to the cursor file inside the last frame, and 2 more
    // to its type. Frames count from 0, so the message names frame 1.
    brokenFrame[brokenFrame.lastIndexOf("icon") + 8 + 2] = 9;

    // The mentions text ties each refusal to its own cause, so a file turned away by some other
    // check fails the test. The cut directory, for example, keeps 12 bytes where header and entry
    // need 22.
    const struct {
        const char* name;
        QByteArray data;
        const char* mentions;
    } cases[] = {
        {"empty", {}, "too short"},
        {"garbage", QByteArray("this is not a cursor at all"), "not a cursor"},
        {"cut directory", good.left(12), "cut off"},
        {"cut picture", good.left(good.size() - 200), "outside the file"},
        {"type 3", badType, "not a cursor"},
        {"no images", noImages, "number of images"},
        {"offset past end", farOffset, "outside the file"},
        {"colour depth", depth, "colour depth"},
        {"too wide", wide, "picture size"},
        {"not ACON", notAcon, "not an animated cursor"},
        {"RIFF past end", longRiff, "past the end"},
        {"cut ani", AniFile(ani).left(AniFile(ani).size() - 40), "past the end"},
        {"no anih", noHeader, "no 'anih'"},
        {"fewer frames", aniWith([](AniLayout& s) { s.frameCount = 3; }), "announces 3 frames"},
        {"raw frames", aniWith([](AniLayout& s) { s.flags = 0; }), "raw bitmaps"},
        {"short rate", aniWith([](AniLayout& s) {
             s.stepCount = 2;
             s.rates = {5};
         }),
         "'rate'"},
        {"short seq", aniWith([](AniLayout& s) {
             s.stepCount = 3;
             s.sequence = {0, 1};
         }),
         "'seq '"},
        {"seq beyond frames", aniWith([](AniLayout& s) {
             // The step count still defaults to 2 and matches the list length, so the frame number
             // alone is wrong: two frames are numbered 0 and 1.
             s.sequence = {0, 2};
         }),
         "shows frame 2"},
        {"steps without seq", aniWith([](AniLayout& s) { s.stepCount = 5; }), "no sequence"},
        {"no steps", aniWith([](AniLayout& s) { s.stepCount = 0x7fffffff; }), "steps"},
        {"broken frame", brokenFrame, "frame 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCursorFile cursor;
        EXPECT_FALSE(cursor.LoadFromData(c.data));
        EXPECT_TRUE(cursor.Error().contains(QLatin1String(c.mentions))) << cursor.Error().toStdString();
        // A refused file leaves nothing half loaded, even when its first frame is intact, as in
        // the broken frame case.
        EXPECT_EQ(cursor.FrameCount(), 0);
        EXPECT_EQ(cursor.StepCount(), 0);
    }
}

TEST(TCursorFile, EveryTruncationAndByteFlipIsHandledWithoutACrash) {
    const QByteArray files[] = {TwoFrameAni(), CursorFile({{Palette4x2(), 4, {2, 2}}})};
    for (const QByteArray& file : files) {
        for (int len = 0; len < file.size(); ++len) {
            TCursorFile cursor;
            if (!cursor.LoadFromData(file.left(len))) {
                EXPECT_FALSE(cursor.Error().isEmpty());
            }
        }
        // A flip inside the pixels can still give a valid cursor, so the result itself is not
        // fixed. What is required is that a file reported as loaded has at least one frame.
        for (int i = 0; i < file.size(); ++i) {
            QByteArray damaged = file;
            // The pattern changes high and low bits alike, so a zero byte in a size or offset
            // becomes 165.
            damaged[i] = static_cast<char>(damaged[i] ^ 0xA5);
            TCursorFile cursor;
            if (cursor.LoadFromData(damaged)) {
                EXPECT_GT(cursor.FrameCount(), 0);
            }
        }
    }
}

TEST(TCursorFile, LoadsFilesByContentAndNamesAMissingOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("set.cur"));  // an animated cursor under a static name
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TwoFrameAni());
    file.close();
    TCursorFile cursor;
    ASSERT_TRUE(cursor.Load(path));
    EXPECT_TRUE(cursor.IsAnimated());

    // The same object has just loaded a good file, so the failure must also set a new error.
    const QString missing = dir.filePath(QStringLiteral("block.ani"));
    EXPECT_FALSE(cursor.Load(missing));
    EXPECT_EQ(cursor.Error(), QStringLiteral("Cannot open file %1").arg(missing));
}

TEST(TCursorFile, MakesQtCursorsWithTheHotSpot) {
    // Pixmaps need a QGuiApplication, and a process can have one application object at a time. If
    // a plain QCoreApplication is already running, the test cannot add its own.
    if (QCoreApplication::instance() && !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "needs a QGuiApplication";
    // The application keeps references to argc and argv, so they are declared before it and
    // outlive it.
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0};
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
    TCursorFile cursor;
    ASSERT_TRUE(cursor.LoadFromData(TwoFrameAni()));
    const QCursor c = cursor.MakeCursor(1);
    EXPECT_EQ(c.shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.hotSpot(), QPoint(5, 6));
    EXPECT_EQ(c.pixmap().size(), QSize(32, 32));
    // 7 lies beyond both the two frames and the three steps, and the plain arrow comes back
    // instead.
    EXPECT_EQ(cursor.MakeCursor(7).shape(), Qt::ArrowCursor);
}
