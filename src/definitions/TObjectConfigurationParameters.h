#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace karvel {

// One object kind: a ship (type 0), a mine (1) or an animation (2).
struct TObjectConfigurationParameters {
    std::uint8_t type = 0;
    QString name;
    int numberOfCells = 0;
    int defaultState = 0;
    int armor = 0, hits = 0, depth = 0;
    QString configurationCells;         // "0,1,2,3": each part's place in a 10 x 10 box, row * 10 + column
    QString resource;                   // object bitmap name
    QString resourceConfigFileName;     // sprite file, relative to the skin folder
    QString reliefTypes;                // animations: relief types they play on, "1,2"
    QString pictureForSetButton;        // placement button, normal orientation
    QString pictureForTurnedSetButton;  // placement button, turned
};

constexpr int kMaxObjectKinds = 100;
using TObjectKindTable = std::array<std::unique_ptr<TObjectConfigurationParameters>, kMaxObjectKinds>;

// Fills the kinds table from the kinds file; false, reading nothing, when the file does not exist.
// Any line with a kind number makes that kind. A number outside 0..99 raises EListError, a bad
// number EConvertError; kinds read before stay. Lines without a number are ignored.
bool ReadObjectKinds(const QString& path, TObjectKindTable& kinds);

}  // namespace karvel
