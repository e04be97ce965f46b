// Bitmap lists and sprite files, and the frame rows built from what a sprite file says.
#include <array>

#include "FuzzSupport.h"
#include "definitions/ObjectBitmapList.h"
#include "definitions/SpriteConfiguration.h"
#include "platform/GameError.h"

KARVEL_FUZZ_TARGET(sprites) {
    using namespace karvel;
    const QString path = fuzz::WriteScratch(QStringLiteral("sprite.cfg"), data, size);
    try {
        std::vector<TObjectBitmapEntry> entries;
        (void)ReadObjectBitmapList(path, entries);
    } catch (const EGameError&) {}
    try {
        const auto ship = TShipSpriteConfigurationParameters::Read(path);
        std::array<TFrameRow, 8> rows{};
        std::array<int, 8> frames{};
        for (int kind : {srkHitFlash, srkBurning, srkCrash})
            for (int orientation : {0, 1}) BuildShipRows(ship, 0, 4, orientation, rows, kind, 2);
        for (int kind : {sskStayOnPole, sskCannotStay}) ShipStillFrames(ship, kind, 4, 1, frames);
    } catch (const EGameError&) {}
    try {
        const auto bang = TAnimationSpriteConfigurationParameters::Read(path);
        std::array<TFrameRow, 8> rows{};
        BuildBangRows(bang, 0, 4, rows, 3);
    } catch (const EGameError&) {}
    return 0;
}
