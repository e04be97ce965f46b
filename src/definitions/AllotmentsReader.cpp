#include <QFileInfo>

#include "definitions/ConfigLines.h"
#include "definitions/TPlajerObjectsConfigurationParameters.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"

namespace karvel {

bool ReadAllotments(const QString& path, TAllotmentTable& allotments) {
    for (auto& a : allotments) a.reset();
    if (!QFileInfo(path).isFile()) return false;
    const QStringList lines = LoadPreparedConfigFile(path);
    using A = TPlajerObjectsConfigurationParameters;
    struct IntKey {
        const char* name;
        int A::*field;
    };
    static constexpr IntKey kIntKeys[] = {{"playerid", &A::playerId},
                                          {"numberobjectcopy", &A::numberOfCopies},
                                          {"minnumberobjectcopy", &A::minNumberOfCopies},
                                          {"maxnumberobjectcopy", &A::maxNumberOfCopies}};
    QString name, value;
    int index = -1;
    for (const QString& line : lines) {
        if (!ParseConfigLine(line, name, value, index) || index == -1) continue;
        if (index < 0 || index >= kMaxAllotments) throw EListError(index);
        auto& slot = allotments[index];
        if (!slot) slot = std::make_unique<A>();
        if (name == QLatin1String("objectname")) {
            slot->objectName = value;
            continue;
        }
        for (const IntKey& k : kIntKeys)
            if (name == QLatin1String(k.name)) (*slot).*k.field = StrToIntStrict(value);
    }
    return true;
}

}  // namespace karvel
