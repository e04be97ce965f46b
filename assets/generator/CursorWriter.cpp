/*
 * Builds cursor files byte by byte in memory and writes each in one go. CurData makes a complete
 * single-image cursor; WriteCur stores it as it is, while WriteAni wraps one per frame in nested
 * RIFF chunks. Numbers go through PutU16 and PutU32, which store the low byte first whatever the
 * host's byte order. Failures are reported by exceptions.
 */
#include "CursorWriter.h"

#include <QFile>
#include <stdexcept>

namespace {

void PutU16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void PutU32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// The size field counts the body without the padding byte: a body of 13 bytes is stored with size
// 13 but takes 14. id must have at least four characters.
void PutChunk(QByteArray& out, const char* id, const QByteArray& body) {
    out.append(id, 4);
    PutU32(out, quint32(body.size()));
    out.append(body);
    if (body.size() % 2) out.append('\0');  // RIFF chunks are word aligned
}

void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

QByteArray CursorWriter::CurData(const QImage& source, QPoint hotSpot) {
    // Gives straight, not premultiplied, alpha and the QRgb layout that the scan line casts below
    // rely on.
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width();
    const int h = img.height();
    // Mask rows hold one bit per pixel and are padded to four bytes: 32 pixels take 4 bytes, 33
    // take 8. The colour rows need no padding at 4 bytes a pixel.
    const int maskStride = ((w + 31) / 32) * 4;

    QByteArray dib;
    PutU32(dib, 40);
    PutU32(dib, quint32(w));
    PutU32(dib, quint32(h * 2));  // colour bitmap and AND mask stacked
    PutU16(dib, 1);
    PutU16(dib, 32);
    PutU32(dib, 0);
    PutU32(dib, quint32(w * h * 4 + maskStride * h));
    PutU32(dib, 0);
    PutU32(dib, 0);
    PutU32(dib, 0);
    PutU32(dib, 0);
    // Rows are stored from the bottom up, in the colour bitmap and in the mask alike.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            const bool clear = qAlpha(c) == 0;
            dib.append(char(clear ? 0 : qBlue(c)));
            dib.append(char(clear ? 0 : qGreen(c)));
            dib.append(char(clear ? 0 : qRed(c)));
            dib.append(char(qAlpha(c)));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QByteArray row(maskStride, '\0');
        // A set bit means transparent, with the leftmost pixel in the highest bit. Alpha is cut at
        // 128, as the mask knows no partial transparency.
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) < 128) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        dib.append(row);
    }

    QByteArray out;
    PutU16(out, 0);
    PutU16(out, 2);  // cursor
    PutU16(out, 1);
    // The directory has one byte for each side, where 0 stands for 256.
    out.append(char(w >= 256 ? 0 : w));
    out.append(char(h >= 256 ? 0 : h));
    out.append('\0');
    out.append('\0');
    PutU16(out, quint16(hotSpot.x()));
    PutU16(out, quint16(hotSpot.y()));
    PutU32(out, quint32(dib.size()));
    // The bitmap starts right after the 6-byte header and the single 16-byte directory entry.
    PutU32(out, 6 + 16);
    out.append(dib);
    return out;
}

void CursorWriter::WriteCur(const QImage& image, QPoint hotSpot, const QString& path) {
    WriteFile(path, CurData(image, hotSpot));
}

void CursorWriter::WriteAni(const std::vector<QImage>& frames, QPoint hotSpot, int jiffies, const QString& path) {
    if (frames.empty()) throw std::runtime_error("an animated cursor needs frames");
    QByteArray anih;
    PutU32(anih, 36);
    PutU32(anih, quint32(frames.size()));  // frames
    PutU32(anih, quint32(frames.size()));  // steps
    PutU32(anih, 0);                       // width, height, bit count, planes: taken from the frames
    PutU32(anih, 0);
    PutU32(anih, 0);
    PutU32(anih, 0);
    PutU32(anih, quint32(jiffies));
    PutU32(anih, 1);  // frames are cursor resources, no sequence table

    QByteArray info("INFO", 4);
    // The length of 14 takes in the terminating zero of the text.
    PutChunk(info, "INAM", QByteArray("Karvel cursor", 14));

    QByteArray fram("fram", 4);
    for (const QImage& frame : frames) PutChunk(fram, "icon", CurData(frame, hotSpot));

    // The form type is part of the body, so the RIFF size covers it along with the chunks that
    // follow.
    QByteArray body("ACON", 4);
    PutChunk(body, "LIST", info);
    PutChunk(body, "anih", anih);
    PutChunk(body, "LIST", fram);

    QByteArray riff;
    PutChunk(riff, "RIFF", body);
    WriteFile(path, riff);
}
