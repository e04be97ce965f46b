// Window shapes, cursors and the version file of the generated skin, byte by byte.

#include <QFile>
#include <QImage>
#include <QRect>
#include <QtEndian>
#include <gtest/gtest.h>

#include "SkinFolder.h"

namespace {

// Gives an empty array when the file can't be opened. CheckCursor and the region test then fail on
// their size checks, and the cursor test uses emptiness to choose between .ani and .cur.
QByteArray Bytes(const QString& file) {
    QFile f(SkinFolder::Path(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads without a bounds check, so callers have to test the size before using an offset. The
// result is the same on any host byte order, and the offset needs no alignment.
quint32 U32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

quint16 U16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Checks one cursor resource (a .cur file or an "icon" chunk) and returns its hot spot.
void CheckCursor(const QByteArray& cur, const std::string& label) {
    // Fixed offsets are read below, so a short file must stop here first. ASSERT leaves only this
    // function; the calling test goes on with its next frame or name.
    ASSERT_GE(cur.size(), 22 + 40) << label;
    EXPECT_EQ(U16(cur, 0), 0) << label;
    EXPECT_EQ(U16(cur, 2), 2) << label << ": a cursor, not an icon";
    ASSERT_EQ(U16(cur, 4), 1) << label;
    const int w = quint8(cur[6]), h = quint8(cur[7]);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_LT(U16(cur, 10), w) << label << ": hot spot";
    EXPECT_LT(U16(cur, 12), h) << label;
    const quint32 size = U32(cur, 14), offset = U32(cur, 18);
    ASSERT_EQ(offset + size, quint32(cur.size())) << label;
    EXPECT_EQ(U32(cur, offset), 40u);
    // The stored height counts both bitmaps stacked: 64 for a 32-pixel cursor.
    EXPECT_EQ(qint32(U32(cur, offset + 8)), 2 * h) << label << ": colour and AND mask";
    EXPECT_EQ(U16(cur, offset + 14), 32) << label;
    // For 32 by 32 this is 40 + 4096 + 128 = 4264. Mask rows hold one bit per pixel and are padded
    // to four bytes, which the (w + 31) / 32 rounding does.
    EXPECT_EQ(size, 40u + quint32(w * h * 4) + quint32(h * ((w + 31) / 32) * 4)) << label;
}

}  // namespace

TEST(SkinShapes, RegionFilesHoldTheirHeaderAndRectanglesAndMatchTheirBackgrounds) {
    const auto layout = SkinFolder::Layout();
    const std::pair<const char*, const char*> shapes[] = {
        {"bgr_mainform_filenamemask", "bgr_mainform_filenamebmp"},
        {"msk_infoform_filenamemsk", "bgr_infoform_filenamebmp"},
        {"msk_changeskinform_filenamemsk", "bgr_changeskinform_filenamebmp"},
        {"msk_changesoundform_filenamemsk", "bgr_changesoundform_filenamebmp"},
        {"msk_isettingsform_filenamemsk", "bgr_isettingsform_filenamebmp"},
        {"msk_settingsform_filenamemsk", "bgr_settingsform_filenamebmp"},
        {"msk_netform_filenamemsk", "bgr_netform_filenamebmp"}};
    for (const auto& [shapeKey, pictureKey] : shapes) {
        const QByteArray b = Bytes(layout.at(shapeKey));
        ASSERT_GE(b.size(), 36) << shapeKey;
        const quint32 n = U32(b, 0);
        // The first field leaves out its own four bytes: one rectangle gives n = 32 + 16 = 48 in a
        // file of 52 bytes.
        ASSERT_EQ(n + 4, quint32(b.size())) << shapeKey;
        EXPECT_EQ(U32(b, 4), 32u);
        EXPECT_EQ(U32(b, 8), 1u);
        const quint32 count = U32(b, 12);
        EXPECT_GT(count, 0u);
        EXPECT_EQ(n, 32 + count * 16) << shapeKey;
        EXPECT_EQ(U32(b, 16), count * 16);
        // Uniting with a null rectangle yields the other one, so the first rectangle sets the
        // start.
        QRect united;
        for (quint32 i = 0; i < count; ++i) {
            const int at = 36 + int(i) * 16;
            // The file's right and bottom edges lie one past the shape, while QRect's corners are
            // inclusive, hence the -1: 0 to 100 becomes columns 0 to 99.
            const QRect r(QPoint(qint32(U32(b, at)), qint32(U32(b, at + 4))),
                          QPoint(qint32(U32(b, at + 8)) - 1, qint32(U32(b, at + 12)) - 1));
            ASSERT_TRUE(r.isValid()) << shapeKey;
            united |= r;
        }
        const QRect bound(QPoint(qint32(U32(b, 20)), qint32(U32(b, 24))),
                          QPoint(qint32(U32(b, 28)) - 1, qint32(U32(b, 32)) - 1));
        EXPECT_EQ(bound, united) << shapeKey;
        // The window takes the region's extent: the background must cover it exactly.
        const QImage background(SkinFolder::Path(layout.at(pictureKey)));
        EXPECT_EQ(QRect(QPoint(0, 0), QPoint(bound.right(), bound.bottom())), background.rect()) << shapeKey;
    }
}

TEST(SkinShapes, DragMasksAreBlackWhereTheWindowMoves) {
    const auto layout = SkinFolder::Layout();
    for (const char* key :
         {"captionbar_maskbitmapfilename", "cap_informationform_filenamebmpmask", "cap_changeskinform_filenamebmpmask",
          "cap_changesoundform_filenamebmpmask", "cap_isettingsform_filenamebmpmask",
          "cap_settingsform_filenamebmpmask", "cap_netform_filenamebmpmask"}) {
        const QImage mask(SkinFolder::Path(layout.at(key)));
        ASSERT_FALSE(mask.isNull()) << key;
        int black = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) black += (mask.pixel(x, y) & 0xFFFFFF) == 0;
        // Integer division: a mask of 100 x 30 pixels needs more than 1000 black ones.
        EXPECT_GT(black, mask.width() * mask.height() / 3) << key;
    }
}

TEST(SkinCursors, FiveCursorsAtLeastOneAnimatedAllWellFormed) {
    int animated = 0;
    for (const char* name : {"set", "block", "attack", "desship", "default"}) {
        const QByteArray ani = Bytes(QString(name) + ".ani");
        if (ani.isEmpty()) {
            CheckCursor(Bytes(QString(name) + ".cur"), name);
            continue;
        }
        ++animated;
        ASSERT_EQ(ani.left(4), "RIFF");
        // The size field doesn't count the first eight bytes, the tag and itself.
        ASSERT_EQ(U32(ani, 4) + 8, quint32(ani.size())) << name;
        ASSERT_EQ(ani.mid(8, 4), "ACON");
        // -1 can't equal a frame count, so a file without an "anih" chunk fails at the end.
        int frames = 0, declared = -1;
        // Walk the chunks, and the chunks of the LIST "fram".
        for (int at = 12; at + 8 <= ani.size();) {
            const QByteArray id = ani.mid(at, 4);
            const quint32 size = U32(ani, at + 4);
            // Stops before a chunk that claims to run past the end of the file is read.
            ASSERT_LE(at + 8 + int(size), ani.size()) << name;
            if (id == "anih") {
                EXPECT_EQ(size, 36u);
                declared = int(U32(ani, at + 12));
                EXPECT_GT(U32(ani, at + 36), 0u) << "display rate";
            } else if (id == "LIST" && ani.mid(at + 8, 4) == "fram") {
                // Starts after the list's tag, size and type, twelve bytes in, and ends where the
                // list's data ends.
                for (int in = at + 12; in + 8 <= at + 8 + int(size);) {
                    EXPECT_EQ(ani.mid(in, 4), "icon");
                    const quint32 s = U32(ani, in + 4);
                    CheckCursor(ani.mid(in + 8, int(s)), std::string(name) + " frame");
                    ++frames;
                    in += 8 + int(s) + int(s % 2);
                }
            }
            // Chunks start at even offsets: a size of 5 moves on by 8 + 5 + 1 = 14.
            at += 8 + int(size) + int(size % 2);
        }
        EXPECT_GT(frames, 1) << name;
        EXPECT_EQ(frames, declared) << name;
    }
    EXPECT_GE(animated, 1);
}

TEST(SkinPackageInfo, VersionFileAndPreviewPicture) {
    EXPECT_TRUE(Bytes("verksk.cfg").startsWith("skinversion=10"));
    const QImage preview(SkinFolder::Path("aboutksk.jpg"));
    ASSERT_FALSE(preview.isNull());
    // Cross-multiplying compares the ratio without rounding: 200 x 180 passes, as both sides are
    // 18000.
    EXPECT_EQ(preview.width() * 90, preview.height() * 100) << "the dialog shows it in a 100 x 90 box";
}
