#include "definitions/TBitmapResource.h"

#include <cmath>

#include "definitions/BmpChannelBits.h"
#include "definitions/SystemColours.h"
#include "platform/GameError.h"

namespace karvel {

namespace {
const QImage& NullImage() {
    static const QImage image;
    return image;
}
}  // namespace

TBitmapResource::TBitmapResource(const QString& name, int frameWidth, int frameHeight, const QString& folder,
                                 TColour maskColour)
    : name_(name), frameWidth_(frameWidth), frameHeight_(frameHeight), maskColour_(maskColour) {
    const QString path = SkinBitmapFileName(folder, name);
    QImage sheet(path);
    if (sheet.isNull() || frameWidth <= 0 || frameHeight <= 0) throw EFOpenError(path);

    // In place (the sheet is given away), not into a copy.
    sheet = std::move(sheet).convertToFormat(QImage::Format_ARGB32);
    // clNone names no colour, so like 0 it leaves every pixel drawn. Both are decided on the value
    // as written; a system colour is keyed with what this desktop shows for it.
    if (maskColour != 0 && maskColour != clNone) {
        const TChannelBits bits = BmpChannelBits(path);
        const int shiftRed = 8 - bits.red, shiftGreen = 8 - bits.green, shiftBlue = 8 - bits.blue;
        // Pixel and key are compared at the sheet's own depth.
        auto reduce = [&](QRgb c) {
            return ((qRed(c) >> shiftRed) << 16) | ((qGreen(c) >> shiftGreen) << 8) | (qBlue(c) >> shiftBlue);
        };
        const int key = reduce(ColourToQColor(DesktopColour(maskColour)).rgb());
        const int width = sheet.width();
        for (int y = 0; y < sheet.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
            for (int x = 0; x < width; ++x)
                if (reduce(line[x]) == key) line[x] = 0;
        }
    }
    rows_ = static_cast<int>(std::lround(double(sheet.height()) / frameHeight));
    columns_ = static_cast<int>(std::lround(double(sheet.width()) / frameWidth));
    // Premultiplied once for the whole sheet, which gives each frame the same pixels as doing it
    // frame by frame.
    sheet = std::move(sheet).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    frames_.reserve(static_cast<size_t>(rows_) * columns_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            frames_.push_back(sheet.copy(c * frameWidth, r * frameHeight, frameWidth, frameHeight));
}

const QImage& TBitmapResource::Frame(int index) const {
    if (index < 0 || index >= Count()) return NullImage();
    return frames_[static_cast<size_t>(index)];
}

void TBitmapResource::Draw(QPainter& painter, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    painter.drawImage(x, y, frames_[static_cast<size_t>(index)]);
}

}  // namespace karvel
