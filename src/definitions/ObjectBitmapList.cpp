#include "definitions/ObjectBitmapList.h"

#include <QFileInfo>

#include "definitions/ConfigLines.h"

namespace karvel {

bool ReadObjectBitmapList(const QString& path, std::vector<TObjectBitmapEntry>& entries) {
    entries.clear();
    if (!QFileInfo(path).isFile()) return false;
    const QStringList lines = LoadPreparedConfigFile(path);
    const qsizetype count = std::min<qsizetype>(lines.size(), kMaxObjectBitmaps);
    entries.resize(static_cast<size_t>(count));
    QString name, value;
    int index = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (!ParseConfigLine(lines[i], name, value, index)) continue;
        TObjectBitmapEntry& e = entries[static_cast<size_t>(i)];
        e.maskColour = StrToMaskColour(value);
        e.name = name;
        e.used = true;
    }
    return true;
}

}  // namespace karvel
