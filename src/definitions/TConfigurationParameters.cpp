#include "definitions/TConfigurationParameters.h"

#include <utility>

#include "definitions/ConfigLines.h"
#include "platform/GameError.h"

namespace karvel {

TConfigurationParameters::TConfigurationParameters(const QString& fileName)
    : TConfigurationParameters(LoadPreparedConfigFile(fileName)) {}

TConfigurationParameters TConfigurationParameters::FromLines(QStringList lines) {
    PrepareConfigLines(lines);
    return TConfigurationParameters(std::move(lines));
}

TConfigurationParameters::TConfigurationParameters(QStringList preparedLines) : lines_(std::move(preparedLines)) {
    taken_.assign(static_cast<std::size_t>(lines_.size()), false);
    QString name, value;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        int index = -1;
        try {
            if (ParseConfigLine(lines_[i], name, value, index)) byName_[name].append(i);
        } catch (const EConvertError&) {
            unreadable_.append(i);
        }
    }
}

QString TConfigurationParameters::TakeValue(const QString& name) {
    const auto found = byName_.find(name);
    const qsizetype line = found == byName_.end() || found->isEmpty() ? lines_.size() : found->first();
    for (const qsizetype bad : unreadable_) {
        if (bad >= line) break;
        if (lines_[bad].contains(name)) {
            QString parsedName, value;
            int index = -1;
            ParseConfigLine(lines_[bad], parsedName, value, index);  // raises the conversion error
        }
    }
    if (line == lines_.size()) return QString();
    found->removeFirst();
    taken_[static_cast<std::size_t>(line)] = true;
    remainingStale_ = true;
    const QString& text = lines_[line];
    return text.mid(text.indexOf(QLatin1Char('=')) + 1);
}

const QStringList& TConfigurationParameters::Lines() const {
    if (remainingStale_) {
        remaining_.clear();
        for (qsizetype i = 0; i < lines_.size(); ++i)
            if (!taken_[static_cast<std::size_t>(i)]) remaining_.append(lines_[i]);
        remainingStale_ = false;
    }
    return remaining_;
}

}  // namespace karvel
