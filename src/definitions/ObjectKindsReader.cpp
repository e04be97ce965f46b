#include <QFileInfo>

#include "definitions/ConfigLines.h"
#include "definitions/TObjectConfigurationParameters.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"

namespace karvel {

namespace {

void StoreKindKey(const QString& name, const QString& value, TObjectConfigurationParameters& kind) {
    using K = TObjectConfigurationParameters;
    struct IntKey {
        const char* name;
        int K::*field;
    };
    struct TextKey {
        const char* name;
        QString K::*field;
    };
    static constexpr IntKey kIntKeys[] = {{"numbercells", &K::numberOfCells},
                                          {"defaultstate", &K::defaultState},
                                          {"armor", &K::armor},
                                          {"hits", &K::hits},
                                          {"depth", &K::depth}};
    static constexpr TextKey kTextKeys[] = {{"name", &K::name},
                                            {"configurationcells", &K::configurationCells},
                                            {"resource", &K::resource},
                                            {"resourcecfgfilename", &K::resourceConfigFileName},
                                            {"listofrelieftypesforthisanimation", &K::reliefTypes},
                                            {"pictureforsetbtn", &K::pictureForSetButton},
                                            {"pictureforsetabtn", &K::pictureForTurnedSetButton}};
    if (name == QLatin1String("type")) {
        kind.type = static_cast<std::uint8_t>(StrToIntStrict(value));
        return;
    }
    for (const IntKey& k : kIntKeys)
        if (name == QLatin1String(k.name)) {
            kind.*k.field = StrToIntStrict(value);
            return;
        }
    for (const TextKey& k : kTextKeys)
        if (name == QLatin1String(k.name)) {
            kind.*k.field = value;
            return;
        }
}

}  // namespace

bool ReadObjectKinds(const QString& path, TObjectKindTable& kinds) {
    if (!QFileInfo(path).isFile()) return false;
    const QStringList lines = LoadPreparedConfigFile(path);
    QString name, value;
    int index = -1;
    for (const QString& line : lines) {
        // -1 is a line without a number; other numbers must fit the table.
        if (!ParseConfigLine(line, name, value, index) || index == -1) continue;
        if (index < 0 || index >= kMaxObjectKinds) throw EListError(index);
        if (!kinds[index]) kinds[index] = std::make_unique<TObjectConfigurationParameters>();
        StoreKindKey(name, value, *kinds[index]);
    }
    return true;
}

}  // namespace karvel
