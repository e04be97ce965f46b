#pragma once

#include <QByteArray>
#include <QImage>

namespace karvel::test {

// A JPEG of the picture, made by libjpeg itself (a grey picture stays one channel), for tests of
// the preview pictures.
QByteArray EncodeJpeg(const QImage& picture, int quality = 95);

}  // namespace karvel::test
