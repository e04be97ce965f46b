#include "field/TPoleGraphics.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <limits>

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
// Works in 64 bits: cell sizes and positions come from skin files and may be anything.
bool Clip(const QImage& source, qint64 sx, qint64 sy, const QImage& target, qint64 dx, qint64 dy, qint64 w, qint64 h,
          QRect& from, QPoint& to) {
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min({w, qint64(source.width()) - sx, qint64(target.width()) - dx});
    h = std::min({h, qint64(source.height()) - sy, qint64(target.height()) - dy});
    if (w <= 0 || h <= 0) return false;
    from = QRect(int(sx), int(sy), int(w), int(h));
    to = QPoint(int(dx), int(dy));
    return true;
}

// Plain pixel copy; the field redraws single cells all game long, so no painter is made for it.
// Returns the rectangle of the target that changed (empty when none).
QRect CopyPixels(const QImage& source, qint64 fromX, qint64 fromY, QImage& target, qint64 toX, qint64 toY, qint64 width,
                 qint64 height) {
    QRect clipped;
    QPoint at;
    if (!Clip(source, fromX, fromY, target, toX, toY, width, height, clipped, at)) return {};
    const int sx = clipped.x(), sy = clipped.y(), dx = at.x(), dy = at.y(), w = clipped.width(), h = clipped.height();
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
        return QRect(dx, dy, w, h);
    }
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(dx, dy, source, sx, sy, w, h);
    return QRect(dx, dy, w, h);
}

// Draws a frame with its transparency (premultiplied source over the target).
void DrawFrame(const QImage& frame, QImage& target, qint64 toX, qint64 toY, qreal opacity = 1.0) {
    QRect clipped;
    QPoint at;
    if (!Clip(frame, 0, 0, target, toX, toY, frame.width(), frame.height(), clipped, at)) return;
    const int sx = clipped.x(), sy = clipped.y(), dx = at.x(), dy = at.y(), w = clipped.width(), h = clipped.height();
    if (opacity >= 1.0 && frame.format() == QImage::Format_ARGB32_Premultiplied && Is32Bit(target)) {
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
    painter.setOpacity(opacity);
    painter.drawImage(dx, dy, frame, sx, sy, w, h);
}

constexpr qreal kSeeThroughOpacity = 0.5;

}  // namespace

TPoleGraphics::TPoleGraphics(TFieldHost& host, const QImage& background, int cellHeight, int cellWidth, int top,
                             int left, int rows, int columns)
    : host_(host), left_(left), top_(top), cellWidth_(cellWidth), cellHeight_(cellHeight) {
    qint64 width = columns > 0 && cellWidth > 0 ? qint64(columns) * cellWidth : 0;
    qint64 height = rows > 0 && cellHeight > 0 ? qint64(rows) * cellHeight : 0;
    // A picture no image can hold (absurd cell sizes in a field file): nothing is drawn.
    constexpr qint64 kMaxSide = std::numeric_limits<int>::max() / 4;
    if (width > kMaxSide || height > kMaxSide) width = height = 0;
    buffer_ = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (buffer_.isNull()) return;
    // Black where the background does not reach; the usual field lies wholly on it.
    QRect from;
    QPoint to;
    const bool covered = Clip(background, left, top, buffer_, 0, 0, width, height, from, to) && to.isNull() &&
                         from.size() == buffer_.size();
    if (!covered) buffer_.fill(Qt::black);
    if (!background.isNull()) {
        const QImage source =
            Is32Bit(background) ? background : background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        CopyPixels(source, left, top, buffer_, 0, 0, width, height);
    }
}

void TPoleGraphics::CopyToScreen(qint64 column, qint64 row, qint64 screenX, qint64 screenY, qint64 columns,
                                 qint64 rows) {
    QImage* screen = host_.ScreenImage();
    if (!screen || screen->isNull()) return;
    const QRect changed = CopyPixels(buffer_, column * cellWidth_, row * cellHeight_, *screen, screenX, screenY,
                                     columns * cellWidth_, rows * cellHeight_);
    if (!changed.isEmpty()) host_.ScreenChanged(changed);
}

void TPoleGraphics::PaintCell(int mode, const TBitmapResource* frames, int index, int column, int row, int windowColumn,
                              int windowRow) {
    if (buffer_.isNull()) return;
    const qint64 bx = qint64(column) * cellWidth_;
    const qint64 by = qint64(row) * cellHeight_;
    const qint64 sx = left_ + qint64(windowColumn) * cellWidth_;
    const qint64 sy = top_ + qint64(windowRow) * cellHeight_;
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
        case dmOverRestored:
        case dmSeeThrough: {
            QImage* screen = host_.ScreenImage();
            if (!screen || screen->isNull()) return;
            const QRect changed = CopyPixels(buffer_, bx, by, *screen, sx, sy, cellWidth_, cellHeight_);
            if (frame) DrawFrame(*frame, *screen, sx, sy, mode == dmSeeThrough ? kSeeThroughOpacity : 1.0);
            if (!changed.isEmpty()) host_.ScreenChanged(changed);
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
    CopyToScreen(firstColumn, firstRow, left_, top_, qint64(lastColumn) - firstColumn + 1,
                 qint64(lastRow) - firstRow + 1);
}

bool TPoleGraphics::CellAt(int y, int x, int& windowRow, int& windowColumn) const {
    if (y < top_ || x < left_ || cellWidth_ <= 0 || cellHeight_ <= 0) return false;
    windowRow = int((qint64(y) - top_) / cellHeight_);
    windowColumn = int((qint64(x) - left_) / cellWidth_);
    return true;
}

}  // namespace karvel
