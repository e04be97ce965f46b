#pragma once

#include <QImage>
#include <QString>

// Window-shape files: a 4-byte length, then the platform's region data (32-byte header and
// rectangles), built from the opaque pixels of a shape picture as horizontal bands.
class RegionWriter {
public:
    // Pixels of the shape are those whose alpha is above half.
    static void Write(const QImage& shape, const QString& path);
    // A plain rounded rectangle of the given size, the usual dialog shape.
    static QImage RoundedShape(int width, int height, int radius);
};
