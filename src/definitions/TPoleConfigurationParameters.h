#pragma once

#include <array>
#include <memory>

#include "definitions/TPoleCellConfigurationParameters.h"

namespace karvel {

// A whole field file in memory: the grid, the shown window and every cell's record.
struct TPoleConfigurationParameters {
    static constexpr int kMaxSide = 100;
    static constexpr int kMaxCells = kMaxSide * kMaxSide;

    double version = 0;
    int width = 0, height = 0;                     // in cells
    int cellWidth = 0, cellHeight = 0;             // in pixels
    int left = 0, top = 0, right = 0, bottom = 0;  // shown window, inclusive
    // Cell n = row * width + column; empty until the file's "ctype" line for n.
    std::array<std::unique_ptr<TPoleCellConfigurationParameters>, kMaxCells> cells;

    const TPoleCellConfigurationParameters* Cell(int n) const {
        return n >= 0 && n < kMaxCells ? cells[n].get() : nullptr;
    }
};

// Reads a field file into `params`, which the caller has just made empty. False, reading nothing,
// when the file does not exist. A malformed number raises EConvertError; a cell number outside
// 0..9999 raises EListError; what was read before the bad line stays.
// Cell keys of a cell whose "ctype" line has not come yet, and cell keys without a number, are
// ignored: only "ctype" makes a cell.
bool ReadFieldFile(const QString& path, TPoleConfigurationParameters& params);

}  // namespace karvel
