// The JPEG decoder (package previews).
#include "FuzzSupport.h"
#include "platform/TJpegPicture.h"

KARVEL_FUZZ_TARGET(jpeg) {
    const QImage image = karvel::TJpegPicture::DecodeData(karvel::fuzz::Bytes(data, size));
    if (!image.isNull()) (void)image.pixel(image.width() - 1, image.height() - 1);
    return 0;
}
