/*
 * Turns the opaque pixels of a picture into a list of rectangles and writes them to disk as one
 * length-prefixed binary region. Write reads each row as horizontal runs, joins equal neighbouring
 * rows into bands, takes the bounding box and then serialises everything as little-endian 32-bit
 * numbers. RoundedShape paints a picture that can be handed to Write.
 */
#include "RegionWriter.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <stdexcept>
#include <vector>

namespace {

struct RunRect {
    qint32 left, top, right, bottom;
};

// Runs are half-open: opaque pixels 3 to 6 give (3, 7). A fully transparent row gives an empty
// list.
std::vector<std::pair<int, int>> RowRuns(const QImage& img, int y) {
    std::vector<std::pair<int, int>> runs;
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int x = 0;
    while (x < img.width()) {
        while (x < img.width() && qAlpha(line[x]) <= 127) ++x;
        if (x >= img.width()) break;
        const int start = x;
        while (x < img.width() && qAlpha(line[x]) > 127) ++x;
        runs.emplace_back(start, x);
    }
    return runs;
}

void PutI32(QByteArray& out, qint32 v) {
    for (int i = 0; i < 4; ++i) out.append(char((quint32(v) >> (8 * i)) & 0xFF));
}

}  // namespace

void RegionWriter::Write(const QImage& shape, const QString& path) {
    const QImage img = shape.convertToFormat(QImage::Format_ARGB32);
    std::vector<RunRect> rects;
    // Rows with the same runs are merged into one band, as the platform itself stores regions.
    std::vector<std::pair<int, int>> bandRuns;
    int bandTop = 0;
    auto flush = [&](int bandBottom) {
        for (auto [l, r] : bandRuns) rects.push_back({l, bandTop, r, bandBottom});
    };
    for (int y = 0; y < img.height(); ++y) {
        auto runs = RowRuns(img, y);
        // A band ends at the first row whose runs differ, and flush must see the old runs and
        // bandTop before they are replaced. Transparent rows form a band with no runs, which adds
        // no rectangles.
        if (runs != bandRuns) {
            flush(y);
            bandRuns = std::move(runs);
            bandTop = y;
        }
    }
    flush(img.height());

    RunRect bound{0, 0, 0, 0};
    if (!rects.empty()) {
        bound = rects.front();
        for (const auto& r : rects) {
            bound.left = std::min(bound.left, r.left);
            bound.top = std::min(bound.top, r.top);
            bound.right = std::max(bound.right, r.right);
            bound.bottom = std::max(bound.bottom, r.bottom);
        }
    }

    QByteArray data;
    PutI32(data, 32);
    PutI32(data, 1);
    PutI32(data, qint32(rects.size()));
    PutI32(data, qint32(rects.size() * 16));
    for (qint32 v : {bound.left, bound.top, bound.right, bound.bottom}) PutI32(data, v);
    for (const auto& r : rects)
        for (qint32 v : {r.left, r.top, r.right, r.bottom}) PutI32(data, v);

    // The prefix counts the data without its own 4 bytes: two rectangles make 32 + 2 × 16 = 64, in
    // a file of 68 bytes.
    QByteArray file;
    PutI32(file, qint32(data.size()));
    file.append(data);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QImage RegionWriter::RoundedShape(int width, int height, int radius) {
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(0, 0, width, height), radius, radius);
    return img;
}
