// BMP loading through the bitmap resource: the first two bytes are the frame size, the rest the file.
#include "FuzzSupport.h"
#include "definitions/TBitmapResource.h"
#include "platform/GameError.h"

KARVEL_FUZZ_TARGET(bitmap) {
    using namespace karvel;
    if (size < 2) return 0;
    const int frameWidth = data[0] % 80;
    const int frameHeight = data[1] % 80;
    fuzz::WriteScratch(QStringLiteral("pic.bmp"), data + 2, size - 2);
    try {
        TBitmapResource bitmap(QStringLiteral("pic"), frameWidth, frameHeight, fuzz::ScratchDir() + "/", 0xff00ff);
        for (int i = 0; i < bitmap.Count(); ++i) (void)bitmap.Frame(i);
    } catch (const EGameError&) {}
    return 0;
}
