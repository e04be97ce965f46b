#include "field/TPoleGraphics.h"

#include <QPainter>
#include <cstring>

#include "definitions/TBitmapResource.h"
#include "field/FieldTypes.h"
#include "field/TFieldHost.h"

namespace karvel {

namespace {

bool Is32Bit(const QImage& image) {
    const auto f = image.format();
    return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32;
}

// Clips a w x h copy from (sx, sy) of one image to (dx, dy) of another; false when nothing is left.
bool Clip(const QImage& source, int& sx, int& sy, const QImage& target, int& dx, int& dy, int& w, int& h) {
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    if (sx + w > source.width()) w = source.width() - sx;
    if (sy + h > source.height()) h = source.height() - sy;
    if (dx + w > target.width()) w = target.width() - dx;
    if (dy + h > target.height()) h = target.height() - dy;
    return w > 0 && h > 0;
}

// Plain pixel copy; the field redraws single cells all game long, so no painter is made for it.
void CopyPixels(const QImage& source, int sx, int sy, QImage& target, int dx, int dy, int w, int h) {
    if (!Clip(source, sx, sy, target, dx, dy, w, h)) return;
    if (Is32Bit(source) && Is32Bit(target)) {
        // Base pointers once: scanLine() checks for a detach on every row.
        const uchar* fromBase = source.constBits();
        uchar* toBase = target.bits();
        const qsizetype fromStride = source.bytesPerLine(), toStride = target.bytesPerLine();
        for (int y = 0; y < h; ++y) {
            const auto* from = reinterpret_cast<const quint32*>(fromBase + (sy + y) * fromStride) + sx;
            auto* to = reinterpret_cast<quint32*>(toBase + (dy + y) * toStride) + dx;
            std::memcpy(to, from, static_cast<size_t>(w) * 4);
        }
        return;
    }
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(dx, dy, source, sx, sy, w, h);
}

// Draws a frame with its transparency (premultiplied source over the target).
void DrawFrame(const QImage& frame, QImage& target, int dx, int dy) {
    int sx = 0, sy = 0, w = frame.width(), h = frame.height();
    if (!Clip(frame, sx, sy, target, dx, dy, w, h)) return;
    if (frame.format() == QImage::Format_ARGB32_Premultiplied && Is32Bit(target)) {
        const uchar* fromBase = frame.constBits();
        uchar* toBase = target.bits();
        const qsizetype fromStride = frame.bytesPerLine(), toStride = target.bytesPerLine();
        for (int y = 0; y < h; ++y) {
            const auto* from = reinterpret_cast<const quint32*>(fromBase + (sy + y) * fromStride) + sx;
            auto* to = reinterpret_cast<quint32*>(toBase + (dy + y) * toStride) + dx;
            for (int x = 0; x < w; ++x) {
                const quint32 s = from[x];
                const quint32 a = s >> 24;
                if (a == 0xFF) {
                    // Sheets are mostly opaque runs between masked pixels.
                    int end = x + 1;
                    while (end < w && (from[end] >> 24) == 0xFF) ++end;
                    std::memcpy(to + x, from + x, static_cast<size_t>(end - x) * 4);
                    x = end - 1;
                } else if (a != 0) {
                    const quint32 d = to[x];
                    const quint32 inv = 255 - a;
                    auto channel = [&](int shift) {
                        const quint32 sc = (s >> shift) & 0xFF;
                        const quint32 dc = (d >> shift) & 0xFF;
                        return ((sc + (dc * inv + 127) / 255) & 0xFF) << shift;
                    };
                    to[x] = channel(24) | channel(16) | channel(8) | channel(0);
                }
            }
        }
        return;
    }
    QPainter painter(&target);
    painter.drawImage(dx, dy, frame, sx, sy, w, h);
}

}  // namespace

TPoleGraphics::TPoleGraphics(TFieldHost& host, const QImage& background, int cellHeight, int cellWidth,
                             int top, int left, int rows, int columns)
    : host_(host), left_(left), top_(top), cellWidth_(cellWidth), cellHeight_(cellHeight) {
    const int width = columns > 0 && cellWidth > 0 ? columns * cellWidth : 0;
    const int height = rows > 0 && cellHeight > 0 ? rows * cellHeight : 0;
    buffer_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (buffer_.isNull()) return;
    buffer_.fill(Qt::black);
    if (!background.isNull()) {
        const QImage source = Is32Bit(background)
                                  ? background
                                  : background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        CopyPixels(source, left, top, buffer_, 0, 0, width, height);
    }
}

void TPoleGraphics::CopyToScreen(int column, int row, int screenX, int screenY, int columns, int rows) {
    QImage* screen = host_.ScreenImage();
    if (!screen || screen->isNull()) return;
    const int w = columns * cellWidth_;
    const int h = rows * cellHeight_;
    CopyPixels(buffer_, column * cellWidth_, row * cellHeight_, *screen, screenX, screenY, w, h);
    host_.ScreenChanged(QRect(screenX, screenY, w, h));
}

void TPoleGraphics::PaintCell(int mode, const TBitmapResource* frames, int index, int column, int row,
                              int windowColumn, int windowRow) {
    if (buffer_.isNull()) return;
    const int bx = column * cellWidth_;
    const int by = row * cellHeight_;
    const int sx = left_ + windowColumn * cellWidth_;
    const int sy = top_ + windowRow * cellHeight_;
    const QImage* frame = frames ? &frames->Frame(index) : nullptr;
    if (frame && frame->isNull()) frame = nullptr;
    switch (mode) {
    case dmBufferAndScreen:
        if (frame) DrawFrame(*frame, buffer_, bx, by);
        CopyToScreen(column, row, sx, sy, 1, 1);
        break;
    case dmBufferOnly:
        if (frame) DrawFrame(*frame, buffer_, bx, by);
        break;
    case dmOverRestored: {
        QImage* screen = host_.ScreenImage();
        if (!screen || screen->isNull()) return;
        CopyPixels(buffer_, bx, by, *screen, sx, sy, cellWidth_, cellHeight_);
        if (frame) DrawFrame(*frame, *screen, sx, sy);
        host_.ScreenChanged(QRect(sx, sy, cellWidth_, cellHeight_));
        break;
    }
    case dmRestore:
        CopyToScreen(column, row, sx, sy, 1, 1);
        break;
    default:
        break;
    }
}

void TPoleGraphics::PaintWindow(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    if (buffer_.isNull() || lastColumn < firstColumn || lastRow < firstRow) return;
    CopyToScreen(firstColumn, firstRow, left_, top_, lastColumn - firstColumn + 1, lastRow - firstRow + 1);
}

bool TPoleGraphics::CellAt(int y, int x, int& windowRow, int& windowColumn) const {
    if (y < top_ || x < left_ || cellWidth_ <= 0 || cellHeight_ <= 0) return false;
    windowRow = (y - top_) / cellHeight_;
    windowColumn = (x - left_) / cellWidth_;
    return true;
}

}  // namespace karvel
