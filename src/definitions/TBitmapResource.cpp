#include "definitions/TBitmapResource.h"

#include <QFile>
#include <cmath>

#include "definitions/BmpChannelBits.h"
#include "definitions/SystemColours.h"
#include "platform/GameError.h"
#include "platform/TBmpPicture.h"

namespace karvel {

namespace {

const QImage& NullImage() {
    static const QImage image;
    return image;
}

// The sheet and the depth its file stores, from one opening of the file.
QImage ReadSheet(const QString& path, bool wantBits, TChannelBits& bits) {
    QFile file(path);
    // Qt's reader decides what a name that cannot be opened still finds.
    if (!file.open(QIODevice::ReadOnly)) return TBmpPicture::Read(path);
    if (wantBits) bits = BmpChannelBits(file.peek(kBmpChannelHeaderSize));
    return TBmpPicture::Read(file);
}

// Frames are views into the sheet; each holds a reference to it, so a copy of a frame stays good
// after the resource is gone.
void ReleaseSheet(void* sheet) { delete static_cast<QImage*>(sheet); }

}  // namespace

TBitmapResource::TBitmapResource(const QString& name, int frameWidth, int frameHeight, const QString& folder,
                                 TColour maskColour)
    : TBitmapResource(name, SkinBitmapFileName(folder, name), frameWidth, frameHeight, maskColour) {}

TBitmapResource TBitmapResource::FromFile(const QString& name, const QString& path, int frameWidth, int frameHeight,
                                          TColour maskColour) {
    return TBitmapResource(name, path, frameWidth, frameHeight, maskColour);
}

TBitmapResource::TBitmapResource(const QString& name, const QString& path, int frameWidth, int frameHeight,
                                 TColour maskColour)
    : name_(name), frameWidth_(frameWidth), frameHeight_(frameHeight), maskColour_(maskColour) {
    // clNone names no colour, so like 0 it leaves every pixel drawn. Both are decided on the value
    // as written; a system colour is keyed with what this desktop shows for it.
    const bool keyed = maskColour != 0 && maskColour != clNone;
    TChannelBits bits;
    QImage sheet = ReadSheet(path, keyed, bits);
    if (sheet.isNull() || frameWidth <= 0 || frameHeight <= 0) throw EFOpenError(path);

    const int shiftRed = 8 - bits.red, shiftGreen = 8 - bits.green, shiftBlue = 8 - bits.blue;
    // Pixel and key are compared at the sheet's own depth.
    auto reduce = [&](QRgb c) {
        return ((qRed(c) >> shiftRed) << 16) | ((qGreen(c) >> shiftGreen) << 8) | (qBlue(c) >> shiftBlue);
    };
    const int key = keyed ? reduce(ColourToQColor(DesktopColour(maskColour)).rgb()) : 0;
    const int width = sheet.width();
    if (sheet.format() == QImage::Format_RGB32) {
        // Every pixel is opaque or keyed, and premultiplying either leaves it as it is: one pass
        // gives what converting to ARGB32, keying and premultiplying give.
        for (int y = 0; y < sheet.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
            for (int x = 0; x < width; ++x) line[x] = keyed && reduce(line[x]) == key ? 0 : line[x] | 0xFF000000u;
        }
        sheet.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        // In place (the sheet is given away), not into a copy.
        sheet = std::move(sheet).convertToFormat(QImage::Format_ARGB32);
        if (keyed) {
            for (int y = 0; y < sheet.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
                for (int x = 0; x < width; ++x)
                    if (reduce(line[x]) == key) line[x] = 0;
            }
        }
        // Premultiplied once for the whole sheet, which gives each frame the same pixels as doing
        // it frame by frame.
        sheet = std::move(sheet).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    rows_ = static_cast<int>(std::lround(double(sheet.height()) / frameHeight));
    columns_ = static_cast<int>(std::lround(double(sheet.width()) / frameWidth));
    frames_.reserve(static_cast<size_t>(rows_) * columns_);
    const uchar* pixels = sheet.constBits();
    const qsizetype stride = sheet.bytesPerLine();
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const QRect rect(c * frameWidth, r * frameHeight, frameWidth, frameHeight);
            if (sheet.rect().contains(rect)) {
                const uchar* first = pixels + rect.y() * stride + qsizetype(rect.x()) * 4;
                frames_.emplace_back(first, frameWidth, frameHeight, stride, QImage::Format_ARGB32_Premultiplied,
                                     ReleaseSheet, new QImage(sheet));
            } else {
                // A frame the rounding let reach past the sheet: copy() makes the missing part
                // transparent.
                frames_.push_back(sheet.copy(rect));
            }
        }
    }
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
