#include "BmpWriter.h"

#include <QFile>
#include <QtEndian>
#include <stdexcept>
#include <vector>

namespace {

void PutU16(std::vector<unsigned char>& out, quint16 v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

void PutU32(std::vector<unsigned char>& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

void BmpWriter::Write(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const int stride = (w * 3 + 3) & ~3;
    const quint32 pixelBytes = quint32(stride) * quint32(h);

    std::vector<unsigned char> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + pixelBytes);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, quint32(w));
    PutU32(out, quint32(h));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, pixelBytes);
    PutU32(out, 2835);  // 72 dpi
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(qBlue(line[x]));
            out.push_back(qGreen(line[x]));
            out.push_back(qRed(line[x]));
        }
        for (int pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}
