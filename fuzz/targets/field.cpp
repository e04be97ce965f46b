// Field files and the field list, and choosing a field from the list.
#include "FuzzSupport.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TPoleConfigurationParameters.h"
#include "platform/GameError.h"
#include "platform/TGameRandom.h"

KARVEL_FUZZ_TARGET(field) {
    using namespace karvel;
    const QString path = fuzz::WriteScratch(QStringLiteral("field.cfg"), data, size);
    try {
        TPoleConfigurationParameters params;
        (void)ReadFieldFile(path, params);
    } catch (const EGameError&) {}
    try {
        TCfgPoleList list(path, fuzz::ScratchDir());
        TGameRandom random(size);
        QString name, fileName;
        for (int i = 0; i < 4; ++i) list.ChooseField(random, name, fileName);
    } catch (const EGameError&) {}
    return 0;
}
