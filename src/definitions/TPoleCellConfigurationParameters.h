#pragma once

#include <QString>
#include <cstdint>

#include "definitions/ValueConversions.h"

namespace karvel {

// One cell of a field file.
struct TPoleCellConfigurationParameters {
    std::uint8_t cellType = 0;  // 1 placeable, 0 never marked around a wreck, other: nothing placed
    int playerId = 0;           // 0 the field's first player, 1 the second; anything else: nobody
    std::uint8_t reliefType = 0;
    QString resource;        // bitmap name without ".bmp"
    TColour maskColour = 0;  // as written (system colours kept); 0: drawn opaque
    int defaultState = 0;
    int height = 0;
    int trafficability = 5;
};

}  // namespace karvel
