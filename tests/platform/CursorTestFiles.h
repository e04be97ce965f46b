/*
 * Assembles cursor, icon and animated cursor files byte by byte from QImage pictures. CursorBitmap
 * encodes one picture, CursorFile puts a directory in front of several, and AniFile wraps finished
 * cursor files as frames in nested RIFF chunks. Numbers pass through Put16 and Put32, which write
 * the low byte first on any machine. Counts and lists in an AniLayout are not checked against each
 * other, so a test can describe a file that contradicts itself.
 */
#pragma once

// Builders for small cursor files, so tests need no binary fixtures.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QVector>
#include <cstdint>

namespace karvel::testfiles {

// Bits above the low 16 are dropped; 0x1234 is written as 34 12.
inline void Put16(QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

inline void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The device-independent bitmap of a cursor entry: colour rows then the AND mask, bottom-up.
// Fully transparent pixels get a set mask bit; bitCount 1, 4 or 8 builds a palette of the image's
// opaque colours (the caller keeps them within 2^bitCount).
inline QByteArray CursorBitmap(const QImage& source, int bitCount) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    QVector<QRgb> palette;
    if (bitCount <= 8) {
        // Black takes index 0 because transparent pixels are written with that index, and the AND
        // mask then lets the screen show through unchanged.
        palette.append(qRgb(0, 0, 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = img.pixel(x, y) | 0xFF000000u;
                if (qAlpha(img.pixel(x, y)) && !palette.contains(c)) palette.append(c);
            }
    }
    QByteArray out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    // The stated height covers the colour rows and the mask together, so a 32 pixel picture says
    // 64.
    Put32(out, static_cast<std::uint32_t>(2 * h));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitCount));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // This is the number of palette entries that follow, which may be fewer than the depth allows;
    // it is 0 at 24 and 32 bits.
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    for (QRgb c : palette) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    // Rows are padded to whole groups of 4 bytes. Nine pixels at 4 bits make 36 bits and take 8
    // bytes; their mask row of 9 bits takes 4.
    const int xorStride = (w * bitCount + 31) / 32 * 4;
    const int andStride = (w + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            if (bitCount >= 24) {
                const int p = x * (bitCount / 8);
                const bool clear = qAlpha(c) == 0;
                row[p] = static_cast<char>(clear ? 0 : qBlue(c));
                row[p + 1] = static_cast<char>(clear ? 0 : qGreen(c));
                row[p + 2] = static_cast<char>(clear ? 0 : qRed(c));
                if (bitCount == 32) row[p + 3] = static_cast<char>(qAlpha(c));
            } else {
                const int index = qAlpha(c) ? static_cast<int>(palette.indexOf(c | 0xFF000000u)) : 0;
                const int bit = x * bitCount;
                // The leftmost pixel goes into the highest bits. At 4 bits, pixel 0 is shifted up
                // by 4 and pixel 1 by 0, so the two share a byte.
                row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - bitCount - bit % 8)));
            }
        }
        out += row;
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(andStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(img.pixel(x, y)) == 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

struct CursorEntry {
    QImage image;
    int bitCount = 32;
    QPoint hotSpot;
};

// type 2 is a cursor (hot spot in the directory), type 1 an icon.
inline QByteArray CursorFile(const QVector<CursorEntry>& entries, int type = 2) {
    QByteArray out;
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(type));
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    QVector<QByteArray> images;
    // The pictures are encoded first because the directory in front of them states their sizes and
    // offsets.
    for (const CursorEntry& e : entries) images.append(CursorBitmap(e.image, e.bitCount));
    // The first picture follows the 6 byte header and 16 bytes per entry, so with three entries it
    // starts at 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const CursorEntry& e = entries[i];
        // One byte holds the width, so 256 is written as 0, which the format reads as 256.
        out.append(static_cast<char>(e.image.width() & 0xFF));
        out.append(static_cast<char>(e.image.height() & 0xFF));
        out.append('\0');
        out.append('\0');
        Put16(out, static_cast<std::uint32_t>(e.hotSpot.x()));
        Put16(out, static_cast<std::uint32_t>(e.hotSpot.y()));
        Put32(out, static_cast<std::uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const QByteArray& image : images) out += image;
    return out;
}

// A picture of one colour with a transparent first column, for telling frames apart.
inline QImage MarkedImage(int w, int h, QColor colour) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    for (int y = 0; y < h; ++y) img.setPixel(0, y, qRgba(0, 0, 0, 0));
    return img;
}

// The size leaves out the padding byte that keeps the next chunk on an even offset. A 3 byte body
// states 3 and takes 12 bytes with its tag and size.
inline QByteArray Chunk(const char* tag, const QByteArray& body) {
    QByteArray out(tag, 4);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out.append('\0');
    return out;
}

inline QByteArray U32List(const QVector<std::uint32_t>& values) {
    QByteArray out;
    for (std::uint32_t v : values) Put32(out, v);
    return out;
}

// Describes an animated cursor for AniFile. Since 0 stands for the number of frames, a file that
// announces no frames or no steps cannot be described this way while frames is filled.
struct AniLayout {
    QVector<QByteArray> frames;    // cursor files
    std::uint32_t frameCount = 0;  // 0: the number of frames
    std::uint32_t stepCount = 0;   // 0: the number of frames
    std::uint32_t defaultRate = 10;
    // The lowest bit says that the frames are icon or cursor files; without it they count as raw
    // bitmaps.
    std::uint32_t flags = 1;
    QVector<std::uint32_t> rates;     // empty: no rate chunk
    QVector<std::uint32_t> sequence;  // empty: no seq chunk
    bool withInfo = true;             // an INFO list before the header, as editors write
};

inline QByteArray AniFile(const AniLayout& layout) {
    QByteArray header;
    // The header is nine 32-bit fields and counts itself: this size, two counts, four zeros, the
    // rate and the flags.
    Put32(header, 36);
    Put32(header, layout.frameCount ? layout.frameCount : static_cast<std::uint32_t>(layout.frames.size()));
    Put32(header, layout.stepCount ? layout.stepCount : static_cast<std::uint32_t>(layout.frames.size()));
    for (int i = 0; i < 4; ++i) Put32(header, 0);
    Put32(header, layout.defaultRate);
    Put32(header, layout.flags);

    QByteArray body("ACON");
    // The name is 3 bytes long on purpose: a reader that forgets the padding byte would lose its
    // place before it reaches the header.
    if (layout.withInfo) body += Chunk("LIST", QByteArray("INFO") + Chunk("INAM", QByteArray("odd", 3)));
    body += Chunk("anih", header);
    if (!layout.rates.isEmpty()) body += Chunk("rate", U32List(layout.rates));
    if (!layout.sequence.isEmpty()) body += Chunk("seq ", U32List(layout.sequence));
    QByteArray frames("fram");
    for (const QByteArray& f : layout.frames) frames += Chunk("icon", f);
    body += Chunk("LIST", frames);
    return Chunk("RIFF", body);
}

}  // namespace karvel::testfiles
