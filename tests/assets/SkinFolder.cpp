/*
 * Finds the generated skin under the build directory and reads its skin.cfg into a key table.
 */
#include "SkinFolder.h"

#include "definitions/ConfigLines.h"

QString SkinFolder::Path(const QString& file) {
    return QStringLiteral(KARVEL_BUILD_DIR) + "/assets/standard-skin/" + file;
}

std::map<QString, QString> SkinFolder::Layout(QStringList* duplicates) {
    std::map<QString, QString> keys;
    for (const QString& line : karvel::LoadPreparedConfigFile(Path("skin.cfg"))) {
        const int eq = line.indexOf('=');
        // Skips lines with no "=" or with nothing before it.
        if (eq <= 0) continue;
        const QString key = line.left(eq);
        if (keys.count(key) && duplicates) duplicates->append(key);
        // emplace() leaves an existing key alone, so the first value wins.
        keys.emplace(key, line.mid(eq + 1));
    }
    return keys;
}
