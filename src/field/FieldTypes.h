#pragma once

#include <array>
#include <cstdint>

namespace karvel {

// Small numbered values shared by the field, the players and the main window. The numbers travel
// in saved games, skins and over the wire, so they are fixed.

enum TShotResult : std::uint8_t {
    srMiss = 0,
    srHit = 1,
    srDestroyed = 2,
    srMineExploded = 3,
    srInvalid = 4,
};

enum TPlayerStage : std::uint8_t {
    psIdle = 0,
    psSetShips = 1,
    psWaitForEnemy = 2,
    psAttack = 3,
    psKillOwnShip = 4,
};

// Kinds of the information dialog (ShowInfo).
enum TInfoKind : int {
    ikNotice = 0,
    ikQuestion = 1,
    ikOpponent = 2,
    ikMine = 3,
    ikLose = 4,
    ikWin = 5,
    ikError = 6,
    ikErrorQuestion = 7,
};

// The sixteen wave cues of the sound package.
enum TSoundCue : int {
    scSeted = 0,
    scSetAllLeft = 1,
    scSetAllRight = 2,
    scEmptyLeft = 3,
    scEmptyRight = 4,
    scMineLeft = 5,
    scMineRight = 6,
    scMineSet = 7,
    scHitLeft = 8,
    scHitRight = 9,
    scKillLeft = 10,
    scKillRight = 11,
    scWin = 12,
    scLose = 13,
    scError = 14,
    scInfo = 15,
};

// Cursor slots under which the main window registers the skin's cursors.
enum TFieldCursor : int {
    crPlacing = 10,
    crBlocked = 11,
    crAttack = 12,
    crDestroyOwnShip = 13,
    crFieldDefault = 15,
};

// Object types of the kinds file.
enum TObjectType : std::uint8_t {
    otShip = 0,
    otMine = 1,
    otAnimation = 2,
};

// Ship and part states.
enum TShipState : std::uint8_t {
    ssCannotStay = 0,
    ssMayStay = 1,
    ssIntact = 2,
    ssDamaged = 3,
    ssDestroyed = 4,
};

// Drawing modes of DrawCell and the field drawing.
enum TDrawMode : int {
    dmBufferAndScreen = 0,
    dmBufferOnly = 1,
    dmOverRestored = 2,
    dmRestore = 3,
    dmRelief = 4,
    // As 2, the frame half see-through: a preview where the object may stand, so it is not taken
    // for a placed one.
    dmSeeThrough = 5,
};

// Fixed limits of the field's tables.
inline constexpr int kMaxFieldSide = 100;        // rows and columns
inline constexpr int kMaxCells = 10000;          // cell records, cell bitmaps, object bitmaps
inline constexpr int kMaxObjectParts = 100;      // parts per object
inline constexpr int kMaxPlayerObjects = 100;    // ships and mines, and animations, per player
inline constexpr int kShapeSide = 10;            // the shape box is 10 x 10 cells
inline constexpr int kMaxWindowReach = 1000000;  // shown window coordinates are kept within +-this

}  // namespace karvel
