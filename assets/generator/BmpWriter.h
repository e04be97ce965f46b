#pragma once

#include <QImage>
#include <QString>

// Writes Windows bitmaps the way the skin loader expects them: 24-bit, bottom-up, no compression.
// Alpha is flattened away; transparency in a skin is always a key colour, never an alpha channel.
class BmpWriter {
public:
    static void Write(const QImage& image, const QString& path);
};
