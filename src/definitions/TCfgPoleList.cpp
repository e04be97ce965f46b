#include "definitions/TCfgPoleList.h"

#include <QFileInfo>

#include "definitions/ConfigLines.h"
#include "platform/GameError.h"
#include "platform/PackageFileResolver.h"

namespace karvel {

TCfgPoleList::TCfgPoleList(const QString& fileName, const QString& folder)
    : folder_(folder), lines_(LoadPreparedConfigFile(PackageFileResolver::PathFor(folder, fileName))) {}

void TCfgPoleList::ChooseField(TGameRandom& random, QString& name, QString& fileName) const {
    if (lines_.isEmpty()) throw EListError(0);
    QString parsedName, value;
    int index = -1;
    const int pick = random.Below(static_cast<int>(lines_.size()));
    if (ParseConfigLine(lines_[pick], parsedName, value, index) &&
        QFileInfo(PackageFileResolver::Resolve(folder_, value)).isFile()) {
        name = parsedName;
        fileName = value;
        return;
    }
    if (ParseConfigLine(lines_[0], parsedName, value, index)) {
        name = parsedName;
        fileName = value;
    }
}

}  // namespace karvel
