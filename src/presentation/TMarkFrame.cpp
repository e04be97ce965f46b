/*
 * Draws the frame as two nested rings of filled strips, a dark outer one and a yellow one inside
 * it.
 */
#include "presentation/TMarkFrame.h"

#include <QColor>
#include <QPainter>

namespace karvel {

namespace {
void Ring(QPainter& painter, const QRect& r, int width, const QColor& colour) {
    if (r.width() <= 0 || r.height() <= 0) return;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    // bottom() is the last row inside the rectangle: with top 0, height 10 and width 2, this strip
    // covers rows 8 and 9.
    painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
}
}  // namespace

void TMarkFrame::Draw(QPainter& painter, const QRect& rect) {
    Ring(painter, rect, 1, QColor(20, 20, 20));
    Ring(painter, rect.adjusted(1, 1, -1, -1), kThickness - 1, QColor(255, 214, 0));
}

}  // namespace karvel
