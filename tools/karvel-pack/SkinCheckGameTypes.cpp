#include "SkinCheckGameTypes.h"

#include <QFileInfo>

#include "SkinCheckObjects.h"
#include "definitions/ConfigLines.h"
#include "definitions/TConfigurationParameters.h"
#include "platform/GameError.h"

namespace karvel {

namespace {

const QString kGameTypeList = QStringLiteral("gtypes.cfg");

}  // namespace

void SkinCheckGameTypes::Run() {
    const QString path = context_.FixedFile(kGameTypeList);
    if (path.isEmpty()) {
        context_.Problem(kGameTypeList, {}, QStringLiteral("missing: the skin cannot be loaded"));
        return;
    }
    QStringList lines;
    try {
        lines = LoadPreparedConfigFile(path);
    } catch (const EGameError& e) {
        context_.Problem(kGameTypeList, {}, e.Message());
        return;
    }
    int listed = 0;
    for (const QString& line : lines) {
        QString name, value;
        int index = -1;
        try {
            if (!ParseConfigLine(line, name, value, index)) continue;  // lines without "=" are ignored
        } catch (const EGameError& e) {
            context_.Problem(kGameTypeList, line, e.Message());
            continue;
        }
        ++listed;
        CheckGameType(name, value);
    }
    if (listed == 0) context_.Problem(kGameTypeList, {}, QStringLiteral("lists no game type; no game can start"));
}

void SkinCheckGameTypes::CheckGameType(const QString& name, const QString& value) {
    const QString path = context_.NamedFile(kGameTypeList, name, value, QStringLiteral("game-type file"));
    if (path.isEmpty()) return;
    QString files[3];
    const char* keys[3] = {"objectsresources", "objects", "playersobjects"};
    try {
        TConfigurationParameters params(path);
        params.TakeValue(QStringLiteral("objres"));  // taken and not used, as the new-game sequence does
        for (int i = 0; i < 3; ++i) files[i] = params.TakeValue(QLatin1String(keys[i]));
    } catch (const EGameError& e) {
        context_.Problem(value, {}, e.Message());
        return;
    }
    QString paths[3];
    const char* what[3] = {"object bitmap list", "object kinds file", "allotments file"};
    for (int i = 0; i < 3; ++i)
        paths[i] = context_.NamedFile(value, QLatin1String(keys[i]), files[i], QLatin1String(what[i]));

    SkinCheckObjects objects(context_);
    if (!paths[0].isEmpty()) objects.CheckBitmapList(files[0], paths[0]);
    if (!paths[1].isEmpty()) objects.CheckKinds(files[1], paths[1], files[0]);
    if (!paths[2].isEmpty()) objects.CheckAllotments(files[2], paths[2], files[1]);
}

}  // namespace karvel
