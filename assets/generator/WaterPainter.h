#pragma once

#include <QImage>

// The field's cell pictures: water that tiles seamlessly across cells, the separator column
// and rocky shoals on which nothing can be placed.
class WaterPainter {
public:
    static constexpr int Period = 5;  // the water pattern repeats every five cells both ways

    explicit WaterPainter(int cellSize);

    // The water of grid cell (row, column), with the grid line on its top and left edges.
    QImage Tile(int row, int column) const;
    QImage Separator(int row) const;
    QImage Shoal(int row, int column, int variant) const;
    // Plain water without grid lines, any size: for backgrounds and previews.
    QImage Water(int width, int height, double shade = 1.0) const;

private:
    QRgb WaterPixel(double x, double y) const;
    int cell_;
};
