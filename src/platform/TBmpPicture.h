#pragma once

#include <QImage>
#include <QString>

class QFile;

namespace karvel {

// Reads a picture file as QImage(path) reads it. The plain uncompressed 24-bit BMP files skins are
// made of are decoded here in one pass over the mapped file, into the very pixels Qt's reader gives
// (it goes line by line through its general bit-field code, at about three times the cost); every
// other file, and one whose header or pixel data is not whole, is left to Qt's readers.
class TBmpPicture {
public:
    // A null image when the file cannot be read as a picture.
    static QImage Read(const QString& path);
    // The same for a file open for reading at its start.
    static QImage Read(QFile& file);
    // The whole file's bytes decoded when they are a plain 24-bit BMP, or a null image.
    static QImage DecodePlain(const uchar* data, qint64 size);
};

}  // namespace karvel
