#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace karvel {

// A skin picture cut into equal cells side by side, with the key colour (or a mask cell) turned
// into alpha once, at load, so that drawing a cell needs nothing but QPainter::drawImage.
class SpriteStrip {
public:
    // Reads the picture as an opaque image; raises EFOpenError when it cannot be read or is not
    // at least `count` pixels wide.
    static QImage LoadPicture(const QString& path, int count);

    // `count` cells of width / count; pixels of `key` (RGB, alpha ignored) become transparent.
    static std::vector<QImage> CutKeyed(const QImage& picture, int count, QRgb key);
    // The first `count - 1` cells, with the last cell as their mask: its white pixels are
    // transparent in every cell.
    static std::vector<QImage> CutMasked(const QImage& picture, int count);

    // The colour of the top-left pixel, as an opaque RGB value.
    static QRgb TopLeft(const QImage& picture);
    // The pixel that `cell` shows at (x, y) when drawn onto white; white outside the cell.
    static QRgb OnWhite(const QImage& cell, int x, int y);
};

}  // namespace karvel
