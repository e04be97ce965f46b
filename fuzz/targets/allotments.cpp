// Allotments of objects to players.
#include "FuzzSupport.h"
#include "definitions/TPlajerObjectsConfigurationParameters.h"
#include "platform/GameError.h"

KARVEL_FUZZ_TARGET(allotments) {
    using namespace karvel;
    const QString path = fuzz::WriteScratch(QStringLiteral("players.cfg"), data, size);
    try {
        TAllotmentTable allotments;
        (void)ReadAllotments(path, allotments);
    } catch (const EGameError&) {}
    return 0;
}
