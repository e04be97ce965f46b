#include "presentation/TGameTypeList.h"

#include "definitions/ConfigLines.h"

namespace karvel {

TGameTypeList TGameTypeList::FromFile(const QString& path) { return FromLines(LoadConfigFile(path)); }

TGameTypeList TGameTypeList::FromLines(QStringList lines) {
    PrepareConfigLines(lines);
    TGameTypeList list;
    for (const QString& line : lines) {
        QString name, value;
        int index = -1;
        if (!ParseConfigLine(line, name, value, index)) continue;
        list.names_ << name;
        list.files_ << value;
    }
    return list;
}

QString TGameTypeList::GameTypeName(int index) {
    switch (index) {
        case kStandard:
            return QStringLiteral("Standard");
        case kClassic:
            return QStringLiteral("Classic");
        default:
            return QString();
    }
}

QString TGameTypeList::GameTypeFile(int index) const {
    const QString name = GameTypeName(index);
    const qsizetype at = name.isEmpty() ? -1 : names_.indexOf(name);
    if (at >= 0) return files_.at(at);
    return files_.isEmpty() ? QString() : files_.first();
}

int TGameTypeList::GameTypeIndex(const QString& name) {
    return name == QLatin1String("Classic") ? kClassic : kStandard;
}

bool TGameTypeList::HasGameType(int index) const {
    const QString name = GameTypeName(index);
    return !name.isEmpty() && names_.contains(name);
}

}  // namespace karvel
