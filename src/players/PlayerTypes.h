#pragma once

#include <cstdint>

#include "field/FieldTypes.h"

namespace karvel {

// The numbers travel in skins (face displays), saves and the wire; they are fixed.
enum TPlayerKind : std::uint8_t {
    pkHuman = 0,
    pkComputer = 1,
    pkNetwork = 2,
};

enum TTurnReason : int {
    trTurnPassed = 0,
    trHit = 1,
    trDestroyed = 2,
    trRepeat = 4,
};

}  // namespace karvel
