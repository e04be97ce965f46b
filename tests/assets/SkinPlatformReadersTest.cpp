// The skin's cursor and region files read through the game's own readers.

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "SkinFolder.h"
#include "platform/TCursorFile.h"
#include "platform/TRegionFile.h"

using namespace karvel;

// The five names have no extension because each may be still or animated; the frame loop below
// treats both alike.
TEST(SkinPlatformReaders, CursorsLoadWithTheirHotSpotsAndPictures) {
    for (const char* name : {"set", "block", "attack", "desship", "default"}) {
        const QString ani = SkinFolder::Path(QString(name) + ".ani");
        // An .ani file wins when both exist, and the .cur path is the fallback; comparing path
        // with ani later tells which kind the reader must report.
        const QString path = QFileInfo::exists(ani) ? ani : SkinFolder::Path(QString(name) + ".cur");
        TCursorFile cursor;
        ASSERT_TRUE(cursor.Load(path)) << name << ": " << cursor.Error().toStdString();
        EXPECT_EQ(cursor.IsAnimated(), path == ani) << name;
        for (int f = 0; f < cursor.FrameCount(); ++f) {
            const TCursorFrame& frame = cursor.Frame(f);
            ASSERT_EQ(frame.image.size(), QSize(32, 32)) << name;
            EXPECT_TRUE(frame.image.rect().contains(frame.hotSpot)) << name;
            // Something is drawn, and the corners stay see-through.
            int opaque = 0;
            // Each comparison adds 0 or 1, so opaque counts the pixels with alpha above 128 among
            // 1024.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) opaque += qAlpha(frame.image.pixel(x, y)) > 128;
            EXPECT_GT(opaque, 40) << name;
            // The top right pixel, column 31 of row 0, stands for the transparent surroundings.
            EXPECT_EQ(qAlpha(frame.image.pixel(31, 0)), 0) << name;
        }
        if (cursor.IsAnimated()) {
            EXPECT_GT(cursor.StepCount(), 1);
            EXPECT_GT(cursor.StepMilliseconds(0), 0);
        }
    }
}

TEST(SkinPlatformReaders, WindowShapesLoadToTheirBackgroundsExtent) {
    const auto layout = SkinFolder::Layout();
    const std::pair<const char*, const char*> shapes[] = {
        {"bgr_mainform_filenamemask", "bgr_mainform_filenamebmp"},
        {"msk_infoform_filenamemsk", "bgr_infoform_filenamebmp"},
        {"msk_netform_filenamemsk", "bgr_netform_filenamebmp"},
        {"msk_settingsform_filenamemsk", "bgr_settingsform_filenamebmp"}};
    for (const auto& [shapeKey, pictureKey] : shapes) {
        TRegionFile region;
        // A failed load ends the test here, as the extent and region below would mean nothing
        // without it.
        ASSERT_TRUE(region.Load(SkinFolder::Path(layout.at(shapeKey))))
            << shapeKey << ": " << region.Error().toStdString();
        const QImage background(SkinFolder::Path(layout.at(pictureKey)));
        // The extent's right edge is one past the last column when the shape starts at 0: a
        // picture 100 wide has columns 0 to 99 and needs 100 here.
        EXPECT_EQ(region.ExtentRight(), background.width()) << shapeKey;
        EXPECT_EQ(region.ExtentBottom(), background.height()) << shapeKey;
        // Rounded corners: the very corner is outside, the centre inside.
        EXPECT_FALSE(region.Region().contains(QPoint(0, 0))) << shapeKey;
        EXPECT_TRUE(region.Region().contains(QPoint(background.width() / 2, background.height() / 2))) << shapeKey;
    }
}
