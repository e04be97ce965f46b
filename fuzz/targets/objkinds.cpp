// Object kinds.
#include "FuzzSupport.h"
#include "definitions/TObjectConfigurationParameters.h"
#include "platform/GameError.h"

KARVEL_FUZZ_TARGET(objkinds) {
    using namespace karvel;
    const QString path = fuzz::WriteScratch(QStringLiteral("objkv.cfg"), data, size);
    try {
        TObjectKindTable kinds;
        (void)ReadObjectKinds(path, kinds);
    } catch (const EGameError&) {}
    return 0;
}
