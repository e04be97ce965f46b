#include "definitions/SpriteConfiguration.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <utility>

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

// Frame numbers come from skin files: the sums are taken wide so that extreme values wrap
// instead of overflowing; a frame number outside the sheet simply draws nothing.
int WrapFrame(std::int64_t frame) { return static_cast<int>(static_cast<std::uint32_t>(frame)); }

std::int64_t PartBase(int step, int part, int partCount, int orientation) {
    return std::int64_t{step} * (std::int64_t{part} + std::int64_t{partCount} * orientation);
}

void FillRow(TFrameRow& row, int first, int last, std::int64_t base) {
    const std::int64_t length = std::int64_t{last} - first;
    for (int j = 0; j < kFrameRowPassCount; ++j) row[j] = j <= length ? WrapFrame(first + j + base) : -1;
}

// The parts a row builder covers, clipped to the rows it was given.
std::pair<int, int> PartRange(int startPart, int partCount, size_t rowCount) {
    const int last = startPart < 0 ? partCount - 1 : startPart;
    return {startPart < 0 ? 0 : startPart, static_cast<int>(std::min<std::int64_t>(last, std::int64_t(rowCount) - 1))};
}

}  // namespace

TShipSpriteConfigurationParameters TShipSpriteConfigurationParameters::Read(const QString& path) {
    using S = TShipSpriteConfigurationParameters;
    static const std::pair<const char*, int S::*> kKeys[] = {{"disptonextchimney", &S::dispToNextChimney},
                                                             {"sicannotstay", &S::cannotStay},
                                                             {"sistayonpole", &S::stayOnPole},
                                                             {"siapodbilistart", &S::hitStart},
                                                             {"siapodbilistop", &S::hitStop},
                                                             {"siaburningstart", &S::burningStart},
                                                             {"siaburningstop", &S::burningStop},
                                                             {"siafterburning", &S::afterBurning},
                                                             {"siacrashstart", &S::crashStart},
                                                             {"siacrashstop", &S::crashStop},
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
    const auto [first, last] = PartRange(startPart, partCount, rows.size());
    for (int p = first; p <= last; ++p) {
        const std::int64_t base = PartBase(s.dispToNextChimney, p, partCount, orientation);
        TFrameRow& row = rows[static_cast<size_t>(p)];
        switch (kind) {
            case srkHitFlash:
                FillRow(row, s.hitStart, s.hitStop, base);
                break;
            case srkBurning:
                FillRow(row, s.burningStart, s.burningStop, base);
                row[kFrameRowLastFrame] = WrapFrame(s.afterBurning + base);
                break;
            default:
                FillRow(row, s.crashStart, s.crashStop, base);
                row[kFrameRowLastFrame] = WrapFrame(s.destroyed + base);
                break;
        }
        row[kFrameRowPassCount] = passCount;
    }
}

void ShipStillFrames(const TShipSpriteConfigurationParameters& s, int kind, int partCount, int orientation,
                     std::span<int> frames) {
    const int key = kind == sskCannotStay ? s.cannotStay : s.stayOnPole;
    for (int p = 0; p < partCount && static_cast<size_t>(p) < frames.size(); ++p)
        frames[static_cast<size_t>(p)] = WrapFrame(key + PartBase(s.dispToNextChimney, p, partCount, orientation));
}

void BuildBangRows(const TAnimationSpriteConfigurationParameters& s, int startPart, int partCount,
                   std::span<TFrameRow> rows, int passCount) {
    const auto [first, last] = PartRange(startPart, partCount, rows.size());
    for (int p = first; p <= last; ++p) {
        TFrameRow& row = rows[static_cast<size_t>(p)];
        FillRow(row, s.bangStart, s.bangStop, PartBase(s.dispToNextPart, p, 0, 0));
        if (s.afterBang > 0) row[kFrameRowLastFrame] = s.afterBang;
        row[kFrameRowPassCount] = passCount;
    }
}

}  // namespace karvel
