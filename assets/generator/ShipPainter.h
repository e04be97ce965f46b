#pragma once

#include <QImage>
#include <QSize>

// Ship sheets seen from above: for every part in normal orientation (lying along a row, bow to
// the right) and then turned (along a column, bow down), one block of frames: on the field,
// refused placement, hit flash, burning loop, after burning, crash and wreck.
class ShipPainter {
public:
    explicit ShipPainter(int cellSize);

    // Sheet of a ship of `length` parts, key-coloured, ShipFrameLayout::Block columns, 2 × length rows.
    QImage Sheet(int length) const;
    // The intact ship on transparency, fitted into `box`, for placement buttons and previews.
    QImage Icon(int length, bool turned, QSize box) const;
    // The intact ship in its orientation on transparency, full size.
    QImage Ship(int length, bool turned) const;

private:
    QImage Hull(int length) const;  // horizontal, transparent around
    QImage Oriented(const QImage& horizontal, bool turned) const;
    QImage Frame(int length, bool turned, int part, int frame) const;
    int cell_;
};
