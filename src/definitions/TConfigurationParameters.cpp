#include "definitions/TConfigurationParameters.h"

#include "definitions/ConfigLines.h"

namespace karvel {

TConfigurationParameters::TConfigurationParameters(const QString& fileName)
    : lines_(LoadPreparedConfigFile(fileName)) {}

TConfigurationParameters TConfigurationParameters::FromLines(QStringList lines) {
    TConfigurationParameters params;
    PrepareConfigLines(lines);
    params.lines_ = std::move(lines);
    return params;
}

QString TConfigurationParameters::TakeValue(const QString& name) {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].contains(name)) continue;
        QString parsedName, value;
        int index = -1;
        if (ParseConfigLine(lines_[i], parsedName, value, index) && parsedName == name) {
            lines_.removeAt(i);
            return value;
        }
    }
    return QString();
}

}  // namespace karvel
