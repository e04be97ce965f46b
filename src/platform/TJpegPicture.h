#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace karvel {

// The packages' preview pictures, decoded with libjpeg. Any failure (a missing file, a file that is
// not a JPEG, damaged data, a picture too large for a preview) gives a null image: nothing here
// raises, and libjpeg's errors never end the program.
class TJpegPicture {
public:
    // Pictures beyond this many pixels are refused rather than allocated.
    static constexpr qint64 MaxPixels = 64LL * 1024 * 1024;
    static constexpr qint64 MaxFileSize = 64LL * 1024 * 1024;

    static QImage Decode(const QString& path);
    static QImage DecodeData(const QByteArray& data);
};

}  // namespace karvel
