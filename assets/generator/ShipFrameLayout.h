#pragma once

// Frame offsets inside one part's block of a ship or mine sheet; each block is one sheet row.
// The sprite files written for the kinds repeat these numbers.
class ShipFrameLayout {
public:
    static constexpr int Stay = 0;
    static constexpr int CannotStay = 1;
    static constexpr int HitStart = 2;
    static constexpr int HitStop = 5;
    static constexpr int BurnStart = 6;
    static constexpr int BurnStop = 11;
    static constexpr int AfterBurning = 12;
    static constexpr int CrashStart = 13;
    static constexpr int CrashStop = 20;
    static constexpr int Destroyed = 21;
    static constexpr int Block = 22;  // frames per part block
};
