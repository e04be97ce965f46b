#pragma once

#include <QString>

#include "SkinCheckContext.h"

namespace karvel {

// Checks "gtypes.cfg", each game-type file and the three definition files it names: the object
// bitmap list and its sheets, the object kinds (shapes, bitmaps, sprite files, placement
// buttons) and the allotments (owners, kinds found, per-player limits).
class SkinCheckGameTypes {
public:
    explicit SkinCheckGameTypes(SkinCheckContext& context) : context_(context) {}
    // Run after the field check: object sheets are measured against the fields' cell sizes.
    void Run();

private:
    void CheckGameType(const QString& name, const QString& file);

    SkinCheckContext& context_;
};

}  // namespace karvel
