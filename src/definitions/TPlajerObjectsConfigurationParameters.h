#pragma once

#include <QString>
#include <array>
#include <memory>

namespace karvel {

// One allotment: how many objects of a kind a player gets.
struct TPlajerObjectsConfigurationParameters {
    int playerId = 0;  // 0 the field's first player (the local human), 1 the second
    QString objectName;
    int numberOfCopies = 0;
    int minNumberOfCopies = 0;  // used when numberOfCopies is 0
    int maxNumberOfCopies = 0;
};

constexpr int kMaxAllotments = 100;
using TAllotmentTable = std::array<std::unique_ptr<TPlajerObjectsConfigurationParameters>, kMaxAllotments>;

// Empties the table, then fills it from the allotments file; false when the file does not exist.
// A number outside 0..99 raises EListError, a bad number EConvertError.
bool ReadAllotments(const QString& path, TAllotmentTable& allotments);

}  // namespace karvel
