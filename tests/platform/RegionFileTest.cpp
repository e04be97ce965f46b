#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/TRegionFile.h"

using namespace karvel;

namespace {

void SetI32(QByteArray& data, int offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

const QVector<QRect> kShape{QRect(20, 0, 100, 10), QRect(20, 10, 300, 190), QRect(40, 200, 50, 5)};

}  // namespace

TEST(TRegionFile, ReadsTheUnionOfTheRectanglesAndItsExtent) {
    TRegionFile file;
    ASSERT_TRUE(file.LoadFromData(TRegionFile::Encode(kShape))) << file.Error().toStdString();
    QRegion expected;
    for (const QRect& r : kShape) expected += r;
    EXPECT_EQ(file.Region(), expected);
    EXPECT_EQ(file.BoundingRect(), QRect(20, 0, 300, 205));
    // Rectangles that start at x = 20 still make the client area as wide as the right edge.
    EXPECT_EQ(file.ExtentRight(), 320);
    EXPECT_EQ(file.ExtentBottom(), 205);
    EXPECT_TRUE(file.Region().contains(QPoint(20, 0)));
    EXPECT_FALSE(file.Region().contains(QPoint(19, 5)));
    EXPECT_FALSE(file.Region().contains(QPoint(320, 50)));  // right edges are exclusive
}

TEST(TRegionFile, AcceptsAnUnknownRectanglePartSizeAndSkipsEmptyRectangles) {
    QByteArray data = TRegionFile::Encode({QRect(0, 0, 10, 10), QRect(50, 50, 0, 0)});
    SetI32(data, 4 + 12, 0);
    TRegionFile file;
    ASSERT_TRUE(file.LoadFromData(data)) << file.Error().toStdString();
    EXPECT_EQ(file.Region(), QRegion(0, 0, 10, 10));
}

TEST(TRegionFile, ManyRectanglesBuildTheSameShape) {
    QVector<QRect> rows;
    for (int y = 0; y < 400; ++y) rows.append(QRect(200 - y / 2, y, y + 1, 1));  // a triangle, one row per rectangle
    TRegionFile file;
    ASSERT_TRUE(file.LoadFromData(TRegionFile::Encode(rows)));
    EXPECT_EQ(file.BoundingRect(), QRect(1, 0, 400, 400));
    EXPECT_TRUE(file.Region().contains(QPoint(200, 399)));
    EXPECT_FALSE(file.Region().contains(QPoint(10, 10)));
}

TEST(TRegionFile, LengthZeroHoldsNoRegion) {
    TRegionFile file;
    EXPECT_FALSE(file.LoadFromData(QByteArray(4, '\0')));
    EXPECT_TRUE(file.HoldsNoRegion());
    EXPECT_TRUE(file.Error().contains(QLatin1String("no region")));
    EXPECT_TRUE(file.Region().isEmpty());
    EXPECT_EQ(file.ExtentRight(), 0);
}

TEST(TRegionFile, RefusesDamagedFilesWithAMessage) {
    const QByteArray good = TRegionFile::Encode(kShape);
    auto with = [&](int offset, std::int32_t value) {
        QByteArray d = good;
        SetI32(d, offset, value);
        return d;
    };
    const struct {
        const char* name;
        QByteArray data;
        const char* mentions;
    } cases[] = {
        {"empty", {}, "too short"},
        {"three bytes", QByteArray(3, '\0'), "too short"},
        {"length past end", with(0, good.size()), "past the end"},
        {"cut", good.left(good.size() - 1), "past the end"},
        {"length below header", with(0, 16), "shorter than its 32-byte header"},
        {"header size", with(4, 40), "header size is 40"},
        {"type", with(8, 2), "type is 2"},
        {"count too large", with(12, 4), "4 rectangles do not fit"},
        {"count huge", with(12, -1), "do not fit"},
        {"rect part small", with(16, 20), "too small for 3 rectangles"},
        {"inverted", with(36 + 8, 10), "inverted"},
        {"coordinate range", with(36, -100000), "outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRegionFile file;
        EXPECT_FALSE(file.LoadFromData(c.data));
        EXPECT_FALSE(file.HoldsNoRegion());
        EXPECT_TRUE(file.Error().contains(QLatin1String(c.mentions))) << file.Error().toStdString();
        EXPECT_TRUE(file.Region().isEmpty());
    }
    // Extra bytes after the region data are no harm.
    TRegionFile file;
    EXPECT_TRUE(file.LoadFromData(good + QByteArray(7, 'x')));
}

TEST(TRegionFile, EveryTruncationIsRefused) {
    const QByteArray good = TRegionFile::Encode(kShape);
    for (int len = 0; len < good.size(); ++len) {
        TRegionFile file;
        EXPECT_FALSE(file.LoadFromData(good.left(len))) << len;
        EXPECT_FALSE(file.Error().isEmpty());
    }
}

TEST(TRegionFile, SavesAndLoadsFilesAndNamesAMissingOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("main.msk"));
    QString error;
    ASSERT_TRUE(TRegionFile::Save(path, kShape, &error)) << error.toStdString();
    TRegionFile file;
    ASSERT_TRUE(file.Load(path));
    EXPECT_EQ(file.ExtentRight(), 320);

    const QString missing = dir.filePath(QStringLiteral("none.msk"));
    EXPECT_FALSE(file.Load(missing));
    EXPECT_EQ(file.Error(), QStringLiteral("Cannot open file %1").arg(missing));
    EXPECT_TRUE(file.Region().isEmpty());
}
