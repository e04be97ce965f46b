// Region files (window shapes).
#include "FuzzSupport.h"
#include "platform/TRegionFile.h"

KARVEL_FUZZ_TARGET(region) {
    karvel::TRegionFile region;
    if (region.LoadFromData(karvel::fuzz::Bytes(data, size))) {
        (void)region.ExtentRight();
        (void)region.ExtentBottom();
    }
    return 0;
}
