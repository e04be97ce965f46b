#pragma once

#include <QRect>

class QPainter;

namespace karvel {

// The frame the game draws round what the player has chosen: the key cursor's cell and the
// selected object button. Bright yellow inside a dark line, so it reads on light and dark water
// alike; it stays within the rectangle.
class TMarkFrame {
public:
    static constexpr int kThickness = 3;
    static void Draw(QPainter& painter, const QRect& rect);
};

}  // namespace karvel
