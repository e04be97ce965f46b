/*
 * Checks a skin folder by running reads and decodes in sequence and letting the first exception
 * through, so a normal return means no step failed. The layout is read first because that fills
 * the reader's picture list and gives the strip files and cell counts the later loops use.
 */
#include "presentation/TSkinTrial.h"

#include <QFileInfo>
#include <QImage>

#include "definitions/TCfgPoleList.h"
#include "definitions/TConfigurationParameters.h"
#include "platform/GameError.h"
#include "platform/PackageFileResolver.h"
#include "presentation/SpriteStrip.h"
#include "presentation/TGameTypeList.h"
#include "presentation/TSkinLayout.h"
#include "presentation/TSkinReader.h"

namespace karvel {

namespace {

void Decode(const QString& path) {
    // A missing file leaves the image null just as an undecodable one does, so both raise the same
    // error.
    QImage picture;
    if (QFileInfo(path).isFile()) picture.load(path);
    if (picture.isNull()) throw EFOpenError(path);
}

void RequireFile(const QString& path) {
    if (!QFileInfo(path).isFile()) throw EFOpenError(path);
}

}  // namespace

void TSkinTrial::Run(const QString& folder, int gameType) {
    TSkinReader reader(PackageFileResolver::PathFor(folder, QStringLiteral("skin.cfg")), folder);
    const TSkinLayout layout = TSkinLayout::Read(reader, {});
    for (const QString& picture : reader.RequiredPictures()) {
        // A preview that does not decode leaves its box empty; the dialog still works.
        if (picture.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) continue;
        Decode(picture);
    }
    // Strips are loaded with their cell count, which the plain decode above does not take.
    for (const TMainButtonSkin& button : layout.buttons)
        SpriteStrip::LoadPicture(button.spritesFile, button.spriteCount);
    for (const TDigitsSkin& digits : layout.digits) SpriteStrip::LoadPicture(digits.spritesFile, digits.glyphCount);
    // Shown over the field while the player places: a game cannot start without it.
    Decode(layout.frame.setPanelFile);

    const TGameTypeList types =
        TGameTypeList::FromFile(PackageFileResolver::PathFor(folder, QStringLiteral("gtypes.cfg")));
    const TCfgPoleList fields(QStringLiteral("polelist.cfg"), folder);
    if (fields.Lines().isEmpty()) throw EListError(0);
    // The definition file's name comes from the type list, so that list is read first; the three
    // files it names are checked for existence, not parsed.
    TConfigurationParameters definitions(PackageFileResolver::PathFor(folder, types.GameTypeFile(gameType)));
    for (const char* key : {"objectsresources", "objects", "playersobjects"})
        RequireFile(PackageFileResolver::PathFor(folder, definitions.TakeValue(QString::fromLatin1(key))));
}

}  // namespace karvel
