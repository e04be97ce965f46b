#pragma once

#include <QImage>
#include <QSize>

// The sea mine: one part, laid out like a ship sheet (ShipFrameLayout), both orientations alike.
class MinePainter {
public:
    explicit MinePainter(int cellSize);
    QImage Sheet() const;
    QImage Mine() const;  // intact, on transparency
    QImage Icon(QSize box) const;

private:
    QImage Frame(int frame) const;
    int cell_;
};
