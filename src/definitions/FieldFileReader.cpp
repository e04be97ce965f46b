#include <QFileInfo>

#include "definitions/ConfigLines.h"
#include "definitions/TPoleConfigurationParameters.h"
#include "platform/GameError.h"

namespace karvel {

namespace {

bool ReadGridKey(QStringView name, QStringView value, TPoleConfigurationParameters& p) {
    struct Key {
        const char* name;
        int TPoleConfigurationParameters::*field;
    };
    static constexpr Key kKeys[] = {
        {"width", &TPoleConfigurationParameters::width},
        {"height", &TPoleConfigurationParameters::height},
        {"cellwidth", &TPoleConfigurationParameters::cellWidth},
        {"cellheight", &TPoleConfigurationParameters::cellHeight},
        {"leftcoord", &TPoleConfigurationParameters::left},
        {"topcoord", &TPoleConfigurationParameters::top},
        {"rightcoord", &TPoleConfigurationParameters::right},
        {"bottomcoord", &TPoleConfigurationParameters::bottom},
    };
    if (name == QLatin1String("version")) {
        p.version = StrToFloatAny(value.toString());
        return true;
    }
    for (const Key& k : kKeys) {
        if (name == QLatin1String(k.name)) {
            p.*k.field = StrToIntStrict(value);
            return true;
        }
    }
    return false;
}

void ReadCellKey(QStringView name, QStringView value, int index, TPoleConfigurationParameters& p) {
    static const char* const kCellKeys[] = {"ctype",  "cplayerid", "crresource",      "crmaskcolor",
                                            "crtype", "crheight",  "crtraficability", "crdefaultstate"};
    bool known = false;
    for (const char* k : kCellKeys) known = known || name == QLatin1String(k);
    if (!known || index == -1) return;  // a cell key without a number
    if (index < 0 || index >= TPoleConfigurationParameters::kMaxCells) throw EListError(index);

    auto& record = p.cells[index];
    if (name == QLatin1String("ctype")) {
        const int type = StrToIntStrict(value);
        if (!record) record = std::make_unique<TPoleCellConfigurationParameters>();
        record->cellType = static_cast<std::uint8_t>(type);
        return;
    }
    if (!record) return;
    if (name == QLatin1String("cplayerid")) record->playerId = StrToIntStrict(value);
    else if (name == QLatin1String("crresource")) record->resource = value.toString();
    else if (name == QLatin1String("crmaskcolor")) record->maskColour = StrToMaskColour(value.toString());
    else if (name == QLatin1String("crtype")) record->reliefType = static_cast<std::uint8_t>(StrToIntStrict(value));
    else if (name == QLatin1String("crheight")) record->height = StrToIntStrict(value);
    else if (name == QLatin1String("crtraficability")) record->trafficability = StrToIntStrict(value);
    else if (name == QLatin1String("crdefaultstate")) record->defaultState = StrToIntStrict(value);
}

}  // namespace

bool ReadFieldFile(const QString& path, TPoleConfigurationParameters& params) {
    if (!QFileInfo(path).isFile()) return false;
    const QStringList lines = LoadPreparedConfigFile(path);
    // A field file has thousands of lines: they are read through views, without a copy of each part.
    QStringView name, value;
    int index = -1;
    for (const QString& line : lines) {
        if (!ParseConfigLine(line, name, value, index)) continue;
        if (ReadGridKey(name, value, params)) continue;
        ReadCellKey(name, value, index, params);
    }
    return true;
}

}  // namespace karvel
