/*
 * Draws a bar that fills from one side as a percentage grows. The constructor loads the picture
 * but draws nothing; SetPosition and SetVisible change the state and end in Paint, which cuts the
 * part given by PartRect out of the picture and draws it. While hidden, a new position is only
 * stored, and SetVisible(true) shows it.
 */
#include "presentation/TProgressIndicator.h"

#include <QPainter>

#include "presentation/SpriteStrip.h"
#include "presentation/TMainGraphics.h"

namespace karvel {

TProgressIndicator::TProgressIndicator(TMainGraphics& graphics, const QString& path, int top, int left, int orientation)
    : graphics_(graphics), top_(top), left_(left), orientation_(orientation) {
    const QImage picture = SpriteStrip::LoadPicture(path, 1);
    width_ = picture.width();
    height_ = picture.height();
    keyColor_ = SpriteStrip::TopLeft(picture);
    full_ = SpriteStrip::CutKeyed(picture, 1, keyColor_).front();
}

int TProgressIndicator::PercentOf(int a, int b) {
    const long long product = static_cast<long long>(a) * b;
    long long quotient = product / 100;
    const long long twiceRest = (product % 100) * 2;
    // An exact half rounds up only from an odd quotient: 5 * 50 is 2.5 and stays 2, 7 * 50 is 3.5
    // and becomes 4.
    if (twiceRest > 100 || (twiceRest == 100 && quotient % 2 != 0)) ++quotient;
    return static_cast<int>(quotient);
}

// QRect counts both corner points as inside, hence the -1: width 200 at position 25 gives columns
// 0 to 49, and position 0 gives an invalid rect.
QRect TProgressIndicator::PartRect(int width, int height, int orientation, int position) {
    switch (orientation) {
        case 0:
            return QRect(QPoint(0, 0), QPoint(PercentOf(position, width), height)).adjusted(0, 0, -1, -1);
        case 1:
            return QRect(QPoint(PercentOf(width, 100 - position), 0), QPoint(width, height)).adjusted(0, 0, -1, -1);
        case 2:
            return QRect(QPoint(0, PercentOf(height, 100 - position)), QPoint(width, height)).adjusted(0, 0, -1, -1);
        case 3:
            return QRect(QPoint(0, 0), QPoint(width, PercentOf(position, height))).adjusted(0, 0, -1, -1);
        default:
            return QRect();
    }
}

void TProgressIndicator::SetPosition(int value) {
    if (value == position_ || value < 0 || value > 100) return;
    position_ = value;
    Paint();
}

void TProgressIndicator::Paint() {
    // Hiding needs one more paint, with nothing uncovered; the pending flag lets just that one
    // through.
    if (!visible_ && !repaintPending_) return;
    const int p = visible_ ? position_ : 0;
    const QRect part = PartRect(width_, height_, orientation_, p);

    // On opaque white the key-coloured pixels turn white, so the single white key below covers
    // them and the area outside the part.
    QImage onWhite(width_, height_, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, full_);
    }
    QImage bar(width_, height_, QImage::Format_RGB32);
    bar.fill(Qt::white);
    if (part.isValid()) {
        QPainter painter(&bar);
        painter.drawImage(part.topLeft(), onWhite, part);
    }
    shown_ = SpriteStrip::CutKeyed(bar, 1, qRgb(255, 255, 255)).front();
    graphics_.DrawImage(TMainGraphics::dmOverRestored, shown_, left_, top_);
    repaintPending_ = false;
}

void TProgressIndicator::SetVisible(bool visible) {
    visible_ = visible;
    repaintPending_ = true;
    Paint();
}

}  // namespace karvel
