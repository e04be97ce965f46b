#include "definitions/SpriteConfiguration.h"

#include <QFileInfo>

#include "definitions/ConfigLines.h"
#include "definitions/ValueConversions.h"

namespace karvel {

namespace {

template <class Record, size_t N>
Record ReadSpriteFile(const QString& path, const std::pair<const char*, int Record::*> (&keys)[N]) {
    Record record;
    if (!QFileInfo(path).isFile()) return record;
    QString name, value;
    int index = -1;
    for (const QString& line : LoadPreparedConfigFile(path)) {
        if (!ParseConfigLine(line, name, value, index)) continue;
        for (const auto& [key, field] : keys)
            if (name == QLatin1String(key)) record.*field = StrToIntStrict(value);
    }
    return record;
}

void FillRow(TFrameRow& row, int first, int last, int base) {
    for (int j = 0; j < kFrameRowPassCount; ++j) row[j] = j <= last - first ? first + j + base : -1;
}

}  // namespace

TShipSpriteConfigurationParameters TShipSpriteConfigurationParameters::Read(const QString& path) {
    using S = TShipSpriteConfigurationParameters;
    static const std::pair<const char*, int S::*> kKeys[] = {
        {"disptonextchimney", &S::dispToNextChimney}, {"sicannotstay", &S::cannotStay},
        {"sistayonpole", &S::stayOnPole},             {"siapodbilistart", &S::hitStart},
        {"siapodbilistop", &S::hitStop},              {"siaburningstart", &S::burningStart},
        {"siaburningstop", &S::burningStop},          {"siafterburning", &S::afterBurning},
        {"siacrashstart", &S::crashStart},            {"siacrashstop", &S::crashStop},
        {"sidestroyed", &S::destroyed}};
    return ReadSpriteFile<S>(path, kKeys);
}

TAnimationSpriteConfigurationParameters TAnimationSpriteConfigurationParameters::Read(const QString& path) {
    using S = TAnimationSpriteConfigurationParameters;
    static const std::pair<const char*, int S::*> kKeys[] = {{"disptonextpart", &S::dispToNextPart},
                                                             {"siabangstart", &S::bangStart},
                                                             {"siabangstop", &S::bangStop},
                                                             {"siafterbang", &S::afterBang}};
    return ReadSpriteFile<S>(path, kKeys);
}

void BuildShipRows(const TShipSpriteConfigurationParameters& s, int startPart, int partCount, int orientation,
                   std::span<TFrameRow> rows, int kind, int passCount) {
    const int first = startPart < 0 ? 0 : startPart;
    const int last = startPart < 0 ? partCount - 1 : startPart;
    for (int p = first; p <= last; ++p) {
        if (p < 0 || static_cast<size_t>(p) >= rows.size()) continue;
        const int base = s.dispToNextChimney * (p + partCount * orientation);
        TFrameRow& row = rows[static_cast<size_t>(p)];
        switch (kind) {
            case srkHitFlash:
                FillRow(row, s.hitStart, s.hitStop, base);
                break;
            case srkBurning:
                FillRow(row, s.burningStart, s.burningStop, base);
                row[kFrameRowLastFrame] = s.afterBurning + base;
                break;
            default:
                FillRow(row, s.crashStart, s.crashStop, base);
                row[kFrameRowLastFrame] = s.destroyed + base;
                break;
        }
        row[kFrameRowPassCount] = passCount;
    }
}

void ShipStillFrames(const TShipSpriteConfigurationParameters& s, int kind, int partCount, int orientation,
                     std::span<int> frames) {
    const int key = kind == sskCannotStay ? s.cannotStay : s.stayOnPole;
    for (int p = 0; p < partCount && static_cast<size_t>(p) < frames.size(); ++p)
        frames[static_cast<size_t>(p)] = key + s.dispToNextChimney * (p + partCount * orientation);
}

void BuildBangRows(const TAnimationSpriteConfigurationParameters& s, int startPart, int partCount,
                   std::span<TFrameRow> rows, int passCount) {
    const int first = startPart < 0 ? 0 : startPart;
    const int last = startPart < 0 ? partCount - 1 : startPart;
    for (int p = first; p <= last; ++p) {
        if (p < 0 || static_cast<size_t>(p) >= rows.size()) continue;
        TFrameRow& row = rows[static_cast<size_t>(p)];
        FillRow(row, s.bangStart, s.bangStop, s.dispToNextPart * p);
        if (s.afterBang > 0) row[kFrameRowLastFrame] = s.afterBang;
        row[kFrameRowPassCount] = passCount;
    }
}

}  // namespace karvel
