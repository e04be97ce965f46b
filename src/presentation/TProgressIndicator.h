#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace karvel {

class TMainGraphics;

// A bar display: the part of the bar picture that the position uncovers, grown from one side.
// The key colour and pure white of the picture never show.
class TProgressIndicator {
public:
    // Raises EFOpenError when the picture cannot be read.
    TProgressIndicator(TMainGraphics& graphics, const QString& path, int top, int left, int orientation);

    // Values equal to the position or outside 0..100 are ignored.
    void SetPosition(int value);
    void Paint();
    void SetVisible(bool visible);

    // The uncovered part, in bar coordinates, for a position and orientation (0 from the left,
    // 1 from the right, 2 from the bottom, 3 from the top; others give an empty part).
    static QRect PartRect(int width, int height, int orientation, int position);
    // a * b / 100 to the nearest integer, a half going to the even neighbour; a, b >= 0.
    static int PercentOf(int a, int b);

    void SetTag(int tag) { tag_ = tag; }
    int Tag() const { return tag_; }
    int Position() const { return position_; }
    int Orientation() const { return orientation_; }
    bool Visible() const { return visible_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    QRgb KeyColor() const { return keyColor_; }
    // The part shown by the last Paint, with white as its transparency.
    const QImage& ShownCell() const { return shown_; }

private:
    TMainGraphics& graphics_;
    int top_;
    int left_;
    int width_ = 0;
    int height_ = 0;
    QImage full_;   // cell 0: the bar with its key colour transparent
    QImage shown_;  // cell 1
    int position_ = 0;
    int orientation_;
    QRgb keyColor_ = 0;
    bool repaintPending_ = false;
    bool visible_ = true;
    int tag_ = 0;
};

}  // namespace karvel
