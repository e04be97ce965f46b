#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/TBmpPicture.h"

using namespace karvel;

namespace {

void Put(QByteArray& b, int bytes, std::int64_t v) {
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
}

struct TBmpShape {
    int width = 3, height = 2;  // a negative height stores the top row first
    int bitCount = 24, compression = 0, planes = 1, infoSize = 40, gap = 0, cut = 0;
    int dpmX = 2835, dpmY = 2835;
};

// A file of the shape, with pixels that differ in every channel from one to the next.
QByteArray Bmp(const TBmpShape& s) {
    const int rows = s.height < 0 ? -s.height : s.height;
    const int stride = (s.width * s.bitCount / 8 + 3) / 4 * 4;
    const int offset = 14 + s.infoSize + s.gap;
    QByteArray b("BM");
    Put(b, 4, offset + stride * rows);
    Put(b, 4, 0);
    Put(b, 4, offset);
    Put(b, 4, s.infoSize);
    Put(b, 4, s.width);
    Put(b, 4, s.height);
    Put(b, 2, s.planes);
    Put(b, 2, s.bitCount);
    Put(b, 4, s.compression);
    Put(b, 4, stride * rows);
    Put(b, 4, s.dpmX);
    Put(b, 4, s.dpmY);
    while (b.size() < offset) b.append('\0');
    for (int k = 0; b.size() < offset + stride * rows; ++k) b.append(static_cast<char>(k * 37 + 11));
    return b.left(b.size() - s.cut);
}

// Qt leaves what a cut file lacks as the memory happened to hold, so only the size compares there.
void ExpectSameAsQt(const QImage& ours, const QImage& qt, bool pixels = true) {
    ASSERT_EQ(ours.isNull(), qt.isNull());
    if (qt.isNull()) return;
    ASSERT_EQ(ours.format(), qt.format());
    ASSERT_EQ(ours.size(), qt.size());
    if (!pixels) return;
    EXPECT_EQ(ours.dotsPerMeterX(), qt.dotsPerMeterX());
    EXPECT_EQ(ours.dotsPerMeterY(), qt.dotsPerMeterY());
    for (int y = 0; y < qt.height(); ++y)
        ASSERT_EQ(std::memcmp(ours.constScanLine(y), qt.constScanLine(y), size_t(qt.width()) * 4), 0) << "row " << y;
}

}  // namespace

TEST(TBmpPicture, DecodesPlainFilesToQtsOwnPixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        TBmpShape shape;
    } cases[] = {
        {"one pixel a row, three bytes padding", {.width = 1}},
        {"two pixels, two bytes padding", {.width = 2, .height = 3}},
        {"three pixels, one byte padding", {.width = 3}},
        {"four pixels, no padding", {.width = 4, .height = 5}},
        {"five pixels", {.width = 5, .height = 1}},
        {"top row first", {.width = 3, .height = -4}},
        {"no resolution", {.dpmX = 0, .dpmY = 0}},
        {"a different resolution across", {.dpmX = 3780, .dpmY = 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = Bmp(c.shape);
        const QImage decoded =
            TBmpPicture::DecodePlain(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
        ASSERT_FALSE(decoded.isNull());
        QFile file(dir.filePath("plain.bmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ExpectSameAsQt(decoded, QImage(file.fileName()));
        ExpectSameAsQt(TBmpPicture::Read(file.fileName()), QImage(file.fileName()));
    }
}

TEST(TBmpPicture, LeavesEveryOtherFileToQt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"pixels cut short", Bmp({.cut = 1})},
        {"16 bits", Bmp({.bitCount = 16})},
        {"32 bits", Bmp({.bitCount = 32})},
        {"run-length compression", Bmp({.compression = 1})},
        {"two planes", Bmp({.planes = 2})},
        {"a V5 header", Bmp({.infoSize = 124})},
        {"a gap before the pixels", Bmp({.gap = 8})},
        {"no width", Bmp({.width = 0})},
        {"no height", Bmp({.height = 0})},
        {"header only", Bmp({}).left(54)},
        {"not a bitmap", QByteArray("GIF89a, not a bitmap at all, long enough to hold a header of sorts")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(
            TBmpPicture::DecodePlain(reinterpret_cast<const uchar*>(c.bytes.constData()), c.bytes.size()).isNull());
        QFile file(dir.filePath("other.bmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        ExpectSameAsQt(TBmpPicture::Read(file.fileName()), QImage(file.fileName()), c.bytes != Bmp({.cut = 1}));
    }
    // A missing file is as missing to both.
    ExpectSameAsQt(TBmpPicture::Read(dir.filePath("none.bmp")), QImage(dir.filePath("none.bmp")));
}
