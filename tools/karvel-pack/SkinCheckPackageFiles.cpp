#include "SkinCheckPackageFiles.h"

#include <QFileInfo>
#include <QImageReader>

#include "definitions/ConfigLines.h"
#include "definitions/SkinKeyTable.h"
#include "definitions/ValueConversions.h"
#include "platform/GameError.h"
#include "platform/TCursorFile.h"

namespace karvel {

namespace {

const QString kVersionFile = QStringLiteral("verksk.cfg");
const QString kVersionKey = QStringLiteral("skinversion");
const QString kPreviewFile = QStringLiteral("aboutksk.jpg");

}  // namespace

void SkinCheckPackageFiles::Run() {
    CheckCursors();
    CheckVersion();
    CheckPreview();
}

void SkinCheckPackageFiles::CheckCursors() {
    for (const TSkinCursor& cursor : kSkinCursors) {
        // The animated file wins when both exist, as the game loads it.
        QString name = QLatin1String(cursor.name) + QStringLiteral(".ani");
        QString path = context_.FixedFile(name);
        if (path.isEmpty()) {
            name = QLatin1String(cursor.name) + QStringLiteral(".cur");
            path = context_.FixedFile(name);
        }
        if (path.isEmpty()) {
            context_.Problem(QLatin1String(cursor.name) + QStringLiteral(".ani/.cur"), {},
                             QStringLiteral("missing: cursor slot %1 would show the standard arrow").arg(cursor.slot));
            continue;
        }
        TCursorFile file;
        if (!file.Load(path)) context_.Problem(name, {}, QStringLiteral("refused: %1").arg(file.Error()));
    }
}

void SkinCheckPackageFiles::CheckVersion() {
    const QString path = context_.FixedFile(kVersionFile);
    if (path.isEmpty()) {
        context_.Problem(kVersionFile, {}, QStringLiteral("missing: the skin dialog ignores a package without it"));
        return;
    }
    try {
        const QStringList lines = LoadPreparedConfigFile(path);
        if (lines.isEmpty()) {
            context_.Problem(kVersionFile, {}, QStringLiteral("holds no line; the version counts as 0"));
            return;
        }
        // Only the first line counts, split at its first "=" with nothing trimmed.
        const QString& first = lines.first();
        const int equals = first.indexOf(QLatin1Char('='));
        if (equals < 0) {
            context_.Problem(kVersionFile, {},
                             QStringLiteral("first line '%1' has no '='; the version counts as 0").arg(first));
            return;
        }
        const QString key = first.left(equals);
        if (key != kVersionKey) {
            context_.Problem(kVersionFile, key,
                             QStringLiteral("the first line's key must be exactly '%1'").arg(kVersionKey));
            return;
        }
        const int version = StrToIntStrict(first.mid(equals + 1));
        if (version / 10 != 1)
            context_.Problem(kVersionFile, kVersionKey,
                             QStringLiteral("version %1 is refused; 10 to 19 fit this game").arg(version));
    } catch (const EGameError& e) {
        context_.Problem(kVersionFile, kVersionKey, e.Message());
    }
}

void SkinCheckPackageFiles::CheckPreview() {
    const QString path = context_.FixedFile(kPreviewFile);
    if (path.isEmpty()) {
        context_.Problem(kPreviewFile, {}, QStringLiteral("missing: the skin load stops at the skin dialog"));
        return;
    }
    QImageReader reader(path);
    // The game decodes it with libjpeg, so a picture of another format under this name fails there.
    const QByteArray format = reader.format();
    if ((format != "jpeg" && format != "jpg") || reader.read().isNull())
        context_.Problem(kPreviewFile, {}, QStringLiteral("not a readable JPEG picture"));
}

}  // namespace karvel
