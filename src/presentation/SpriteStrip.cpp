#include "presentation/SpriteStrip.h"

#include <QFileInfo>
#include <QPainter>

#include "platform/GameError.h"
#include "platform/TBmpPicture.h"

namespace karvel {

namespace {
constexpr QRgb kRgbMask = 0x00FFFFFF;

QImage Cell(const QImage& picture, int index, int width) {
    return picture.copy(index * width, 0, width, picture.height()).convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

QImage SpriteStrip::LoadPicture(const QString& path, int count) {
    QImage picture;
    if (QFileInfo(path).isFile()) picture = TBmpPicture::Read(path);
    if (picture.isNull() || count < 1 || picture.width() < count) throw EFOpenError(path);
    // Skin pictures are opaque: transparency comes only from the key colour or the mask.
    return picture.convertToFormat(QImage::Format_RGB32);
}

std::vector<QImage> SpriteStrip::CutKeyed(const QImage& picture, int count, QRgb key) {
    std::vector<QImage> cells;
    if (count < 1) return cells;
    const int width = picture.width() / count;
    key &= kRgbMask;
    for (int i = 0; i < count; ++i) {
        QImage cell = Cell(picture, i, width);
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int x = 0; x < cell.width(); ++x)
                if ((line[x] & kRgbMask) == key) line[x] = 0;
        }
        cells.push_back(cell.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return cells;
}

std::vector<QImage> SpriteStrip::CutMasked(const QImage& picture, int count) {
    std::vector<QImage> cells;
    if (count < 2) return cells;
    const int width = picture.width() / count;
    const QImage mask = Cell(picture, count - 1, width);
    for (int i = 0; i < count - 1; ++i) {
        QImage cell = Cell(picture, i, width);
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            const auto* maskLine = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            for (int x = 0; x < cell.width(); ++x)
                if ((maskLine[x] & kRgbMask) == kRgbMask) line[x] = 0;
        }
        cells.push_back(cell.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return cells;
}

QRgb SpriteStrip::TopLeft(const QImage& picture) {
    if (picture.isNull()) return qRgb(0, 0, 0);
    return picture.pixel(0, 0) | 0xFF000000u;
}

QRgb SpriteStrip::OnWhite(const QImage& cell, int x, int y) {
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.fill(Qt::white);
    if (!cell.isNull() && cell.rect().contains(x, y)) {
        QPainter painter(&probe);
        painter.drawImage(-x, -y, cell);
    }
    return probe.pixel(0, 0) | 0xFF000000u;
}

}  // namespace karvel
