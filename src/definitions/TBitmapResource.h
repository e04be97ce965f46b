#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

#include "definitions/ValueConversions.h"

namespace karvel {

// A ".bmp" sheet cut into equal frames, left to right, then top to bottom. Pixels of the mask
// colour become transparent once, at load, compared at the sheet's own depth (a 16-bit sheet in its
// 5 or 6 bits a channel); a mask colour of 0 (or clNone) draws every pixel. A system colour
// (0x80000000 + n) keys what this desktop shows for it.
class TBitmapResource {
public:
    // Loads name + ".bmp" below folder, found as SkinBitmapFileName finds it; raises EFOpenError
    // when it cannot be loaded or the frame size is not positive.
    TBitmapResource(const QString& name, int frameWidth, int frameHeight, const QString& folder, TColour maskColour);
    // The same for a sheet whose file the caller has already found.
    static TBitmapResource FromFile(const QString& name, const QString& path, int frameWidth, int frameHeight,
                                    TColour maskColour);

    const QString& Name() const { return name_; }
    int Count() const { return static_cast<int>(frames_.size()); }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    TColour MaskColour() const { return maskColour_; }

    // Null image for a frame number outside the sheet. A frame shares the sheet's pixels.
    const QImage& Frame(int index) const;
    // Draws frame `index` with its top-left corner at (x, y); nothing for a frame outside the sheet.
    void Draw(QPainter& painter, int x, int y, int index) const;

private:
    TBitmapResource(const QString& name, const QString& path, int frameWidth, int frameHeight, TColour maskColour);

    QString name_;
    int frameWidth_, frameHeight_;
    TColour maskColour_;
    int columns_ = 0, rows_ = 0;
    std::vector<QImage> frames_;
};

}  // namespace karvel
