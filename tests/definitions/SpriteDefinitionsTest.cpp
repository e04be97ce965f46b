#include <QPainter>
#include <climits>
#include <gtest/gtest.h>

#include "DefinitionFiles.h"
#include "definitions/SpriteConfiguration.h"
#include "definitions/TBitmapResource.h"
#include "platform/GameError.h"

using namespace karvel;

namespace {
QImage Sheet(int w, int h) {
    // Each 32 x 32 frame filled with a colour whose red value is its frame number * 10.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int frame = (y / 32) * (w / 32) + x / 32;
            image.setPixel(x, y, qRgb(frame * 10, 0, 0));
        }
    image.setPixel(0, 0, qRgb(255, 0, 255));
    return image;
}
}  // namespace

TEST(TBitmapResource, CutsLeftToRightThenTopToBottom) {
    DefinitionFolder dir;
    dir.WriteBmp("row", Sheet(96, 32));
    dir.WriteBmp("square", Sheet(64, 64));
    TBitmapResource row(QStringLiteral("row"), 32, 32, dir.Path(), 0);
    ASSERT_EQ(row.Count(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(qRed(row.Frame(k).pixel(5, 5)), k * 10);
    TBitmapResource square(QStringLiteral("square"), 32, 32, dir.Path(), 0);
    ASSERT_EQ(square.Count(), 4);
    EXPECT_EQ(qRed(square.Frame(2).pixel(5, 5)), 20);  // bottom-left
    EXPECT_EQ(square.Frame(2).size(), QSize(32, 32));
    EXPECT_TRUE(square.Frame(4).isNull());
    EXPECT_TRUE(square.Frame(-1).isNull());
}

TEST(TBitmapResource, RowsAndColumnsAreRoundedAndAFramePastTheSheetIsClear) {
    DefinitionFolder dir;
    dir.WriteBmp("wide", Sheet(80, 47));  // 2.5 frames across, 1.47 down
    dir.WriteBmp("narrow", Sheet(79, 48));
    const struct {
        const char* name;
        int columns, rows;
    } cases[] = {{"wide", 3, 1}, {"narrow", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmapResource sheet(QString::fromLatin1(c.name), 32, 32, dir.Path(), 0);
        EXPECT_EQ(sheet.Columns(), c.columns);
        EXPECT_EQ(sheet.Rows(), c.rows);
        ASSERT_EQ(sheet.Count(), c.columns * c.rows);
        // The last frame starts inside the sheet and is transparent where the sheet ends.
        const QImage& last = sheet.Frame(sheet.Count() - 1);
        ASSERT_EQ(last.size(), QSize(32, 32));
        EXPECT_EQ(qAlpha(last.pixel(2, 2)), 255);
        EXPECT_EQ(last.pixel(31, 31), 0u);
    }
    // A frame kept by value stays good after its sheet is gone.
    QImage kept;
    {
        const TBitmapResource row(QStringLiteral("wide"), 32, 32, dir.Path(), 0);
        kept = row.Frame(1);
    }
    // Read here rather than through Qt, so that the sanitizer build sees a read of freed pixels.
    EXPECT_EQ(reinterpret_cast<const QRgb*>(kept.constScanLine(5))[5], qRgb(10, 0, 0));
}

TEST(TBitmapResource, MaskColourBecomesTransparentAndZeroDrawsEveryPixel) {
    DefinitionFolder dir;
    dir.WriteBmp("row", Sheet(96, 32));
    TBitmapResource opaque(QStringLiteral("row"), 32, 32, dir.Path(), 0);
    TBitmapResource masked(QStringLiteral("row"), 32, 32, dir.Path(), RgbColour(255, 0, 255));
    EXPECT_EQ(qAlpha(opaque.Frame(0).pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(masked.Frame(0).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(masked.Frame(0).pixel(1, 0)), 255);

    QImage target(32, 32, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::blue);
    QPainter painter(&target);
    masked.Draw(painter, 0, 0, 0);
    masked.Draw(painter, 0, 0, 99);  // outside the sheet: nothing
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(qRed(target.pixel(1, 0)), 0);
    EXPECT_EQ(qBlue(target.pixel(1, 0)), 0);
}

TEST(TBitmapResource, MaskColourNoneDrawsEveryPixel) {
    DefinitionFolder dir;
    QImage sheet = Sheet(32, 32);
    sheet.setPixel(1, 0, qRgb(255, 255, 255));
    dir.WriteBmp("white", sheet);
    TBitmapResource none(QStringLiteral("white"), 32, 32, dir.Path(), clNone);
    EXPECT_EQ(qAlpha(none.Frame(0).pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(none.Frame(0).pixel(0, 0)), 255);
}

TEST(TBitmapResource, MissingSheetRaisesTheFileError) {
    DefinitionFolder dir;
    try {
        TBitmapResource missing(QStringLiteral("nothing"), 32, 32, dir.Path(), 0);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file ") + dir.Path() + "nothing.bmp");
    }
    dir.WriteBmp("row", Sheet(96, 32));
    EXPECT_THROW(TBitmapResource(QStringLiteral("row"), 0, 32, dir.Path(), 0), EFOpenError);
}

TEST(SpriteFiles, ReadKeysAndLeaveZeroWhenMissing) {
    DefinitionFolder dir;
    const auto ship = TShipSpriteConfigurationParameters::Read(
        dir.Write("ship.cfg",
                  "disptonextchimney=10\nsicannotstay=0\nsistayonpole=1\nsiapodbilistart=2\nsiapodbilistop=5\n"
                  "siaburningstart=6\nsiaburningstop=7\nsiafterburning=8\nsiacrashstart=3\nsiacrashstop=2\n"
                  "sidestroyed=9\n"));
    EXPECT_EQ(ship.dispToNextChimney, 10);
    EXPECT_EQ(ship.destroyed, 9);
    const auto none = TShipSpriteConfigurationParameters::Read(dir.Path() + "none.cfg");
    EXPECT_EQ(none.stayOnPole, 0);
    EXPECT_EQ(none.dispToNextChimney, 0);
    EXPECT_THROW(TShipSpriteConfigurationParameters::Read(dir.Write("bad.cfg", "sidestroyed=9 // wreck\n")),
                 EConvertError);
    const auto bang = TAnimationSpriteConfigurationParameters::Read(
        dir.Write("bang.cfg", "disptonextpart=6\nsiabangstart=0\nsiabangstop=4\nsiafterbang=5\n"));
    EXPECT_EQ(bang.dispToNextPart, 6);
    EXPECT_EQ(bang.afterBang, 5);
}

namespace {
TShipSpriteConfigurationParameters ThreePartShip() {
    TShipSpriteConfigurationParameters s;
    s.dispToNextChimney = 10;
    s.stayOnPole = 1;
    s.cannotStay = 0;
    s.hitStart = 2;
    s.hitStop = 5;
    s.burningStart = 6;
    s.burningStop = 7;
    s.afterBurning = 8;
    s.crashStart = 3;
    s.crashStop = 2;
    s.destroyed = 9;
    return s;
}
std::vector<int> Playable(const TFrameRow& row) {
    std::vector<int> frames;
    for (int j = 0; j < kFrameRowPlayable && row[j] >= 0; ++j) frames.push_back(row[j]);
    return frames;
}
}  // namespace

TEST(ShipStillFrames, MovePartBlocksAndTurnedBlocks) {
    const auto s = ThreePartShip();
    std::array<int, 3> frames{};
    ShipStillFrames(s, sskStayOnPole, 3, 0, frames);
    EXPECT_EQ(frames, (std::array<int, 3>{1, 11, 21}));
    ShipStillFrames(s, sskStayOnPole, 3, 1, frames);
    EXPECT_EQ(frames, (std::array<int, 3>{31, 41, 51}));
    ShipStillFrames(s, sskCannotStay, 3, 1, frames);
    EXPECT_EQ(frames, (std::array<int, 3>{30, 40, 50}));
}

TEST(BuildShipRows, HitBurningAndCrashRows) {
    const auto s = ThreePartShip();
    std::array<TFrameRow, 3> rows{};
    BuildShipRows(s, -1, 3, 0, rows, srkHitFlash, 1);
    EXPECT_EQ(Playable(rows[0]), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Playable(rows[2]), (std::vector<int>{22, 23, 24, 25}));
    EXPECT_EQ(rows[0][kFrameRowLastFrame], -1);
    EXPECT_EQ(rows[0][kFrameRowPassCount], 1);

    rows[0].fill(77);
    BuildShipRows(s, 1, 3, 1, rows, srkBurning, 0);  // one part, turned
    EXPECT_EQ(rows[0][0], 77);                       // other parts untouched
    EXPECT_EQ(Playable(rows[1]), (std::vector<int>{46, 47}));
    EXPECT_EQ(rows[1][kFrameRowLastFrame], 48);
    EXPECT_EQ(rows[1][kFrameRowPassCount], 0);

    BuildShipRows(s, 2, 3, 0, rows, srkCrash, 1);  // stop below start: empty row, wreck still left
    EXPECT_EQ(rows[2][0], -1);
    EXPECT_EQ(rows[2][kFrameRowLastFrame], 29);
}

TEST(BuildShipRows, ALongHitRangePlaysTwentyFramesAndLeavesTheTwentyFirst) {
    auto s = ThreePartShip();
    s.hitStart = 0;
    s.hitStop = 30;
    std::array<TFrameRow, 1> rows{};
    BuildShipRows(s, 0, 1, 0, rows, srkHitFlash, 1);
    EXPECT_EQ(Playable(rows[0]).size(), 20u);
    EXPECT_EQ(rows[0][kFrameRowLastFrame], 20);
}

TEST(BuildBangRows, PartBlocksAndAnAfterSplashOnlyAboveZero) {
    TAnimationSpriteConfigurationParameters s;
    s.dispToNextPart = 6;
    s.bangStart = 0;
    s.bangStop = 3;
    s.afterBang = 5;
    std::array<TFrameRow, 2> rows{};
    BuildBangRows(s, -1, 2, rows, 1);
    EXPECT_EQ(Playable(rows[1]), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(rows[1][kFrameRowLastFrame], 5);  // not moved by the part's block
    s.afterBang = 0;
    BuildBangRows(s, 0, 2, rows, 2);
    EXPECT_EQ(rows[0][kFrameRowLastFrame], -1);
    EXPECT_EQ(rows[0][kFrameRowPassCount], 2);
}

// Frame numbers straight from a skin file: the widest ranges and part counts stay defined and
// touch only the rows given.
TEST(BuildShipRows, ExtremeFileValuesStayInsideTheRows) {
    TShipSpriteConfigurationParameters s;
    s.hitStart = INT_MIN;
    s.hitStop = INT_MAX;
    s.dispToNextChimney = 1;
    std::array<TFrameRow, 2> rows{};
    BuildShipRows(s, -1, INT_MAX, 0, rows, srkHitFlash, 1);
    EXPECT_EQ(Playable(rows[0]).size(), 0u);  // INT_MIN is below 0: the row ends at once...
    EXPECT_EQ(rows[0][0], INT_MIN);           // ...but it was filled from the range, not left empty
    EXPECT_EQ(rows[1][1], INT_MIN + 2);
    EXPECT_EQ(rows[1][kFrameRowPassCount], 1);

    TAnimationSpriteConfigurationParameters a;
    a.bangStart = -5;
    a.bangStop = INT_MAX;
    a.dispToNextPart = 10;
    BuildBangRows(a, -1, INT_MAX, rows, 3);
    EXPECT_EQ(rows[1][0], 5);
    EXPECT_EQ(rows[1][19], 24);
    BuildBangRows(a, 7, 9, rows, 3);  // a part past the rows: nothing written
    EXPECT_EQ(rows[1][kFrameRowPassCount], 3);
}
