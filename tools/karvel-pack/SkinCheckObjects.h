#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

#include "SkinCheckContext.h"
#include "definitions/TObjectConfigurationParameters.h"

namespace karvel {

// The three definition files of one game type, checked in the order the field reads them; the
// kinds are checked against the bitmap list and the allotments against the kinds.
class SkinCheckObjects {
public:
    explicit SkinCheckObjects(SkinCheckContext& context);

    void CheckBitmapList(const QString& file, const QString& path);
    void CheckKinds(const QString& file, const QString& path, const QString& bitmapListFile);
    void CheckAllotments(const QString& file, const QString& path, const QString& kindsFile);

private:
    void CheckKind(const QString& file, int k, const TObjectConfigurationParameters& kind,
                   const QString& bitmapListFile);
    void CheckButtonPicture(const QString& file, const QString& key, const QString& value);
    // The highest frame a kind's sprite file names, or -1 when it cannot be told.
    // Taken wide: sprite values straight from the file may sum past the 32-bit range.
    std::int64_t HighestFrame(const TObjectConfigurationParameters& kind, const QString& spritePath);

    SkinCheckContext& context_;
    bool haveBitmapList_ = false;
    QHash<QString, int> sheetFrames_;  // object bitmap name -> frames in its sheet (0: unknown)
    bool haveKinds_ = false;
    std::unique_ptr<TObjectKindTable> kinds_;
    int reachableKinds_ = 0;
};

}  // namespace karvel
