#pragma once

#include <QByteArray>
#include <QString>

#include "platform/TCursorFrame.h"

namespace karvel {

// Decodes a file in the icon-directory layout (a static cursor, or an icon) into one frame: the
// entry nearest to the usual 32 x 32 pointer size, its hot spot (icons: the centre), and its
// picture, either a device-independent bitmap with its AND mask or an embedded PNG.
class CursorImageDecoder {
public:
    static constexpr int kMaxSide = 256;

    // False with a message in error when the data is not a usable cursor.
    static bool Decode(const QByteArray& data, TCursorFrame* frame, QString* error);

private:
    static bool DecodeBitmap(const QByteArray& image, QImage* out, QString* error);
};

}  // namespace karvel
