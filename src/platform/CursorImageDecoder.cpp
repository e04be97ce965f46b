#include "platform/CursorImageDecoder.h"

#include <cstdlib>

#include "platform/LittleEndianReader.h"

namespace karvel {

namespace {

constexpr int kDirectoryHeader = 6;
constexpr int kDirectoryEntry = 16;
constexpr int kMaxEntries = 64;  // real files hold a handful of sizes
constexpr int kPreferredSide = 32;

bool Fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

int SideFromByte(std::uint8_t b) { return b == 0 ? 256 : b; }

}  // namespace

bool CursorImageDecoder::Decode(const QByteArray& data, TCursorFrame* frame, QString* error) {
    const LittleEndianReader in(data);
    if (!in.Holds(0, kDirectoryHeader))
        return Fail(error, QStringLiteral("too short for a cursor header (%1 bytes)").arg(in.Size()));
    const int type = in.U16(2);
    const int count = in.U16(4);
    if (in.U16(0) != 0 || (type != 1 && type != 2)) return Fail(error, QStringLiteral("not a cursor or icon file"));
    if (count < 1 || count > kMaxEntries) return Fail(error, QStringLiteral("bad number of images (%1)").arg(count));
    if (!in.Holds(kDirectoryHeader, static_cast<std::int64_t>(count) * kDirectoryEntry))
        return Fail(error, QStringLiteral("image directory of %1 entries is cut off").arg(count));

    int best = 0;
    int bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const std::int64_t e = kDirectoryHeader + static_cast<std::int64_t>(i) * kDirectoryEntry;
        const int distance =
            std::abs(SideFromByte(in.U8(e)) - kPreferredSide) + std::abs(SideFromByte(in.U8(e + 1)) - kPreferredSide);
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }

    const std::int64_t entry = kDirectoryHeader + static_cast<std::int64_t>(best) * kDirectoryEntry;
    const std::int64_t bytes = in.U32(entry + 8);
    const std::int64_t offset = in.U32(entry + 12);
    if (offset < kDirectoryHeader + static_cast<std::int64_t>(count) * kDirectoryEntry || !in.Holds(offset, bytes))
        return Fail(error, QStringLiteral("image %1 (%2 bytes at offset %3) lies outside the file of %4 bytes")
                               .arg(best)
                               .arg(bytes)
                               .arg(offset)
                               .arg(in.Size()));
    const QByteArray image = in.Slice(offset, bytes);

    QImage picture;
    static const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (image.startsWith(kPngSignature)) {
        picture = QImage::fromData(image, "PNG");
        if (picture.isNull()) return Fail(error, QStringLiteral("image %1 is a damaged PNG").arg(best));
        if (picture.width() > kMaxSide || picture.height() > kMaxSide)
            return Fail(error, QStringLiteral("image %1 is larger than %2 pixels").arg(best).arg(kMaxSide));
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    } else if (!DecodeBitmap(image, &picture, error)) {
        return false;
    }

    QPoint hotSpot(picture.width() / 2, picture.height() / 2);
    if (type == 2) {
        // Hot spots beyond the picture would point nowhere; keep them on its edge.
        hotSpot = QPoint(std::min<int>(in.U16(entry + 4), picture.width() - 1),
                         std::min<int>(in.U16(entry + 6), picture.height() - 1));
    }
    frame->image = picture;
    frame->hotSpot = hotSpot;
    return true;
}

// The bitmap header is authoritative for the size: directories of real files often say 0.
bool CursorImageDecoder::DecodeBitmap(const QByteArray& image, QImage* out, QString* error) {
    const LittleEndianReader in(image);
    if (!in.Holds(0, 40)) return Fail(error, QStringLiteral("bitmap header is cut off"));
    const std::int64_t headerSize = in.U32(0);
    const std::int64_t width = in.I32(4);
    const std::int64_t height = in.I32(8) / 2;  // the stored height covers picture and mask
    const int bitCount = in.U16(14);
    const std::uint32_t compression = in.U32(16);
    const std::int64_t coloursUsed = in.U32(32);
    if (headerSize < 40 || headerSize > in.Size())
        return Fail(error, QStringLiteral("bad bitmap header size (%1)").arg(headerSize));
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return Fail(error, QStringLiteral("bad picture size %1 x %2").arg(width).arg(height));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return Fail(error, QStringLiteral("unsupported colour depth (%1 bits)").arg(bitCount));
    if (compression != 0) return Fail(error, QStringLiteral("compressed cursor bitmaps are not supported"));

    std::int64_t paletteSize = 0;
    if (bitCount <= 8) {
        const std::int64_t full = std::int64_t{1} << bitCount;
        if (coloursUsed > full)
            return Fail(error,
                        QStringLiteral("palette of %1 colours for %2-bit pixels").arg(coloursUsed).arg(bitCount));
        paletteSize = coloursUsed ? coloursUsed : full;
    }
    const std::int64_t paletteOffset = headerSize;
    const std::int64_t xorOffset = paletteOffset + 4 * paletteSize;
    const std::int64_t xorStride = (width * bitCount + 31) / 32 * 4;
    const std::int64_t andOffset = xorOffset + xorStride * height;
    const std::int64_t andStride = (width + 31) / 32 * 4;
    const bool hasMask = in.Holds(andOffset, andStride * height);
    if (!in.Holds(xorOffset, xorStride * height) || (!hasMask && bitCount != 32))
        return Fail(error, QStringLiteral("picture data is cut off"));

    bool usesAlpha = false;
    if (bitCount == 32) {
        for (std::int64_t i = 0; i < width * height && !usesAlpha; ++i)
            usesAlpha = in.U8(xorOffset + (i / width) * xorStride + (i % width) * 4 + 3) != 0;
    }

    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    for (std::int64_t y = 0; y < height; ++y) {
        const std::int64_t row = height - 1 - y;  // bottom-up rows
        const std::int64_t xorRow = xorOffset + row * xorStride;
        const std::int64_t andRow = andOffset + row * andStride;
        for (std::int64_t x = 0; x < width; ++x) {
            int r = 0, g = 0, b = 0, a = 255;
            if (bitCount >= 24) {
                const std::int64_t p = xorRow + x * (bitCount / 8);
                b = in.U8(p);
                g = in.U8(p + 1);
                r = in.U8(p + 2);
                if (usesAlpha) a = in.U8(p + 3);
            } else {
                const std::int64_t bit = x * bitCount;
                const int shift = 8 - bitCount - static_cast<int>(bit % 8);
                const int index = (in.U8(xorRow + bit / 8) >> shift) & ((1 << bitCount) - 1);
                if (index < paletteSize) {
                    const std::int64_t c = paletteOffset + 4 * index;
                    b = in.U8(c);
                    g = in.U8(c + 1);
                    r = in.U8(c + 2);
                }
            }
            if (!usesAlpha && hasMask && ((in.U8(andRow + x / 8) >> (7 - x % 8)) & 1)) {
                // A set mask bit with black shows the screen; with a colour it inverts the
                // screen, which an image cannot do: such pixels show black instead.
                const bool inverts = r || g || b;
                r = g = b = 0;
                a = inverts ? 255 : 0;
            }
            picture.setPixel(static_cast<int>(x), static_cast<int>(y), qRgba(r, g, b, a));
        }
    }
    *out = picture;
    return true;
}

}  // namespace karvel
