#include "platform/TBmpPicture.h"

#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <cstdlib>

#include "platform/LittleEndianReader.h"

namespace karvel {

namespace {

constexpr std::int64_t kFileHeaderSize = 14;
constexpr std::int64_t kInfoHeaderSize = 40;
// Bigger pictures than skins ever hold go to Qt, which knows its own limits for them.
constexpr std::int64_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 25;

}  // namespace

QImage TBmpPicture::DecodePlain(const uchar* data, qint64 size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const LittleEndianReader file(bytes);
    if (!file.Holds(0, kFileHeaderSize + kInfoHeaderSize) || file.U8(0) != 'B' || file.U8(1) != 'M') return {};
    // The Windows 3 header alone: the longer ones carry masks and colour spaces Qt weighs itself.
    if (file.U32(kFileHeaderSize) != kInfoHeaderSize) return {};
    const std::int64_t width = file.I32(kFileHeaderSize + 4);
    const std::int64_t height = file.I32(kFileHeaderSize + 8);
    if (file.U16(kFileHeaderSize + 12) != 1 || file.U16(kFileHeaderSize + 14) != 24 ||
        file.U32(kFileHeaderSize + 16) != 0)
        return {};
    const std::int64_t rows = std::llabs(height);
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide || width * rows > kMaxPixels) return {};
    // The pixels follow the headers directly, each row padded to four bytes, all of them there.
    const std::int64_t pixels = kFileHeaderSize + kInfoHeaderSize;
    const std::int64_t stride = (width * 3 + 3) / 4 * 4;
    if (file.U32(10) != pixels || !file.Holds(pixels, stride * rows)) return {};

    QImage image(int(width), int(rows), QImage::Format_RGB32);
    if (image.isNull()) return {};
    // A positive height stores the bottom row first.
    const bool bottomUp = height > 0;
    uchar* bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (std::int64_t y = 0; y < rows; ++y) {
        const uchar* from = data + pixels + (bottomUp ? rows - 1 - y : y) * stride;
        auto* to = reinterpret_cast<quint32*>(bits + y * bytesPerLine);
        for (std::int64_t x = 0; x < width; ++x, from += 3)
            to[x] = 0xFF000000u | from[2] << 16 | from[1] << 8 | from[0];
    }
    image.setDotsPerMeterX(file.I32(kFileHeaderSize + 24));
    image.setDotsPerMeterY(file.I32(kFileHeaderSize + 28));
    return image;
}

QImage TBmpPicture::Read(const QString& path) {
    QFile file(path);
    // Qt's reader also tries the name with a picture suffix added when the file cannot be opened;
    // a picture found that way loads as it always did.
    if (!file.open(QIODevice::ReadOnly)) return QImage(path);
    return Read(file);
}

QImage TBmpPicture::Read(QFile& file) {
    const qint64 size = file.size();
    if (size > 0) {
        if (const uchar* data = file.map(0, size)) {
            QImage image = DecodePlain(data, size);
            file.unmap(const_cast<uchar*>(data));
            if (!image.isNull()) return image;
        }
    }
    QImageReader reader(&file);
    return reader.read();
}

}  // namespace karvel
