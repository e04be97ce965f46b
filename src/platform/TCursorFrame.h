#pragma once

#include <QImage>
#include <QPoint>

namespace karvel {

// One picture of a skin cursor with the point that the pointer position stands for.
struct TCursorFrame {
    QImage image;  // ARGB32, transparent where the cursor lets the screen show
    QPoint hotSpot;
};

}  // namespace karvel
