/*
 * Arranges the pictures of a skin in rows and paints them with their names into one PNG. A first
 * pass only assigns positions, since the sheet's height is known once the last row is placed; a
 * second pass paints there. A failed save throws.
 */
#include "ContactSheet.h"

#include <QPainter>
#include <stdexcept>

#include "PaintKit.h"
#include "SkinOutput.h"

void ContactSheet::Write(const SkinOutput& output, const QString& path) {
    constexpr int sheetWidth = 1600;
    constexpr int margin = 10;
    constexpr int labelHeight = 16;
    struct Place {
        const SkinOutput::Picture* picture;
        QPoint at;
    };
    std::vector<Place> places;
    int x = margin, y = margin, rowHeight = 0;
    for (const auto& pic : output.Pictures()) {
        const int w = std::max(pic.image.width(), 90);
        // The x > margin test stops a picture too wide for the sheet from leaving an empty row
        // before it; it stays at the margin and is cut off on the right.
        if (x + w > sheetWidth - margin && x > margin) {
            x = margin;
            y += rowHeight + labelHeight + margin;
            rowHeight = 0;
        }
        places.push_back({&pic, QPoint(x, y)});
        x += w + margin;
        rowHeight = std::max(rowHeight, pic.image.height());
    }
    const int height = y + rowHeight + labelHeight + margin;

    // A checkerboard shows where a picture ends.
    QImage sheet(sheetWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(44, 46, 50));
    QPainter p(&sheet);
    p.setFont(PaintKit::Font(11));
    for (const Place& pl : places) {
        const QImage& img = pl.picture->image;
        for (int cy = 0; cy < img.height(); cy += 8)
            for (int cx = 0; cx < img.width(); cx += 8)
                p.fillRect(
                    QRect(pl.at + QPoint(cx, cy), QSize(std::min(8, img.width() - cx), std::min(8, img.height() - cy))),
                    ((cx + cy) / 8) % 2 ? QColor(90, 90, 96) : QColor(120, 120, 126));
        p.drawImage(pl.at, img);
        p.setPen(QColor(230, 230, 230));
        // The label may run into the gap, up to where the next picture starts.
        p.drawText(QRect(pl.at.x(), pl.at.y() + img.height() + 1, std::max(img.width(), 90) + margin, labelHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, pl.picture->fileName);
    }
    p.end();
    if (!sheet.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
}
