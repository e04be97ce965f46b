#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "platform/TJpegPicture.h"
#include "support/JpegEncoder.h"

using namespace karvel;

namespace {

// A JPEG made by libjpeg itself: the left half red, the right half blue (or black and white).
QByteArray EncodeJpeg(int width, int height, bool gray) {
    QImage picture(width, height, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            picture.setPixelColor(x, y, gray ? (left ? Qt::black : Qt::white) : (left ? Qt::red : Qt::blue));
        }
    return test::EncodeJpeg(picture);
}

bool Near(QRgb pixel, int red, int green, int blue) {
    return std::abs(qRed(pixel) - red) < 24 && std::abs(qGreen(pixel) - green) < 24 &&
           std::abs(qBlue(pixel) - blue) < 24;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return file.fileName();
}

}  // namespace

TEST(TJpegPicture, DecodesColourAndGreyPictures) {
    QTemporaryDir dir;
    const QImage colour = TJpegPicture::Decode(WriteFile(dir, "aboutksk.jpg", EncodeJpeg(100, 90, false)));
    ASSERT_FALSE(colour.isNull());
    EXPECT_EQ(colour.size(), QSize(100, 90));
    EXPECT_TRUE(Near(colour.pixel(10, 45), 255, 0, 0));
    EXPECT_TRUE(Near(colour.pixel(90, 45), 0, 0, 255));

    const QImage grey = TJpegPicture::DecodeData(EncodeJpeg(33, 17, true));
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.size(), QSize(33, 17));
    EXPECT_TRUE(Near(grey.pixel(2, 8), 0, 0, 0));
    EXPECT_TRUE(Near(grey.pixel(30, 8), 255, 255, 255));
}

TEST(TJpegPicture, AnythingThatIsNotAWholeJpegGivesANullImage) {
    const QByteArray good = EncodeJpeg(64, 64, false);
    QByteArray badHuffman = good;
    // Past the markers of the header: scrambles the tables and the scan.
    for (qsizetype i = 20; i < 400 && i < badHuffman.size(); ++i) badHuffman[i] = static_cast<char>(0xFF);

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"text", "verksk.cfg is not a picture\r\n"},
        {"start marker only", QByteArray::fromHex("ffd8")},
        {"header cut short", good.left(40)},
        {"damaged tables", badHuffman},
        {"bitmap", QByteArray("BM") + QByteArray(60, '\0')},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        EXPECT_TRUE(TJpegPicture::DecodeData(c.bytes).isNull()) << c.what;
        EXPECT_TRUE(TJpegPicture::Decode(WriteFile(dir, "bad.jpg", c.bytes)).isNull()) << c.what;
    }
    EXPECT_TRUE(TJpegPicture::Decode(dir.filePath("missing.jpg")).isNull());
    EXPECT_TRUE(TJpegPicture::Decode(dir.path()).isNull());
}

TEST(TJpegPicture, PictureCutShortInItsDataStillShowsWhatArrived) {
    const QByteArray good = EncodeJpeg(64, 64, false);
    const QImage image = TJpegPicture::DecodeData(good.left(good.size() - 2));  // no end marker
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 64));
}
