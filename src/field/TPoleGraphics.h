#pragma once

#include <QImage>

namespace karvel {

class TBitmapResource;
class TFieldHost;

// The field's off-screen picture of the whole grid, and the work of putting cells on the screen.
// The screen is the drawing surface's image, reached through the host (none in --no-draw runs).
class TPoleGraphics {
public:
    // The buffer is columns x cellWidth by rows x cellHeight, filled from the background's
    // rectangle at (left, top).
    TPoleGraphics(TFieldHost& host, const QImage& background, int cellHeight, int cellWidth, int top, int left,
                  int rows, int columns);

    // mode 0..3, or 5 (2 with the frame half see-through); the screen rectangle is at (Left + windowColumn x CellWidth,
    // Top + windowRow x CellHeight). A frame index the sheet does not hold draws no image.
    void PaintCell(int mode, const TBitmapResource* frames, int index, int column, int row, int windowColumn,
                   int windowRow);
    // Copies grid cells firstColumn..lastColumn x firstRow..lastRow to the screen at (Left, Top).
    void PaintWindow(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // False when y < Top or x < Left; otherwise the window row and column under the point.
    bool CellAt(int y, int x, int& windowRow, int& windowColumn) const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    const QImage& Buffer() const { return buffer_; }

private:
    void CopyToScreen(qint64 column, qint64 row, qint64 screenX, qint64 screenY, qint64 columns, qint64 rows);

    TFieldHost& host_;
    int left_;
    int top_;
    int cellWidth_;
    int cellHeight_;
    QImage buffer_;
};

}  // namespace karvel
