#pragma once

#include "SkinCheckContext.h"

namespace karvel {

// Checks skin.cfg against every key the skin loader takes (SkinKeyTable): presence, integer
// and colour conversion, ranges, the pictures, strips and window shapes the keys name.
class SkinCheckLayout {
public:
    explicit SkinCheckLayout(SkinCheckContext& context) : context_(context) {}
    void Run();

private:
    SkinCheckContext& context_;
};

}  // namespace karvel
