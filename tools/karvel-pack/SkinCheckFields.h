#pragma once

#include "SkinCheckContext.h"

namespace karvel {

// Checks "polelist.cfg" and every field file it names: the grid and cell sizes within the
// field's tables, the shown window inside the grid, a "ctype" for every cell, owners 0 or 1,
// placeable cells for both players, and the cell bitmaps.
class SkinCheckFields {
public:
    explicit SkinCheckFields(SkinCheckContext& context) : context_(context) {}
    void Run();

private:
    void CheckField(const QString& listFile, int line, const QString& value);

    SkinCheckContext& context_;
};

}  // namespace karvel
