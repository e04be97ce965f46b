#pragma once

#include <QString>
#include <array>
#include <span>

namespace karvel {

// Frames of a ship or mine sheet: one block of `dispToNextChimney` frames per part, all parts in
// normal orientation first, then all parts turned. Values name frames of part 0, normal.
struct TShipSpriteConfigurationParameters {
    int dispToNextChimney = 0;
    int cannotStay = 0;
    int stayOnPole = 0;
    int hitStart = 0, hitStop = 0;
    int burningStart = 0, burningStop = 0;
    int afterBurning = 0;
    int crashStart = 0, crashStop = 0;
    int destroyed = 0;

    // A missing file leaves every value 0; a bad number raises EConvertError.
    static TShipSpriteConfigurationParameters Read(const QString& path);
};

// Frames of an animation (splash) sheet: one block of `dispToNextPart` frames per part.
struct TAnimationSpriteConfigurationParameters {
    int dispToNextPart = 0;
    int bangStart = 0, bangStop = 0;
    int afterBang = 0;  // left in place after the splash when above 0, the same for every part

    static TAnimationSpriteConfigurationParameters Read(const QString& path);
};

// A frame row: entries 0..19 the frames to play (-1 ends the row), entry 20 the frame left in
// place when the row ends (-1 for none), entry 21 the pass count.
using TFrameRow = std::array<int, 22>;
constexpr int kFrameRowLastFrame = 20;
constexpr int kFrameRowPassCount = 21;
constexpr int kFrameRowPlayable = 20;

enum TShipRowKind { srkHitFlash = 0, srkBurning = 1, srkCrash = 2 };
enum TShipStillKind { sskStayOnPole = 2, sskCannotStay = 3 };

// Fills rows[p] for part `startPart`, or for every part 0..partCount-1 when startPart is -1.
// Parts outside rows are left alone.
void BuildShipRows(const TShipSpriteConfigurationParameters& sprite, int startPart, int partCount, int orientation,
                   std::span<TFrameRow> rows, int kind, int passCount);
// One still frame per part (frames[p]).
void ShipStillFrames(const TShipSpriteConfigurationParameters& sprite, int kind, int partCount, int orientation,
                     std::span<int> frames);
void BuildBangRows(const TAnimationSpriteConfigurationParameters& sprite, int startPart, int partCount,
                   std::span<TFrameRow> rows, int passCount);

}  // namespace karvel
