#pragma once

#include "SkinCheckContext.h"

namespace karvel {

// Checks the fixed members of a skin that no key names: the five cursors, the version file
// and the preview picture.
class SkinCheckPackageFiles {
public:
    explicit SkinCheckPackageFiles(SkinCheckContext& context) : context_(context) {}
    void Run();

private:
    void CheckCursors();
    void CheckVersion();
    void CheckPreview();

    SkinCheckContext& context_;
};

}  // namespace karvel
