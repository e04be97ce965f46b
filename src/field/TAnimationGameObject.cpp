#include "field/TAnimationGameObject.h"

#include <algorithm>

namespace karvel {

TAnimationGameObject::TAnimationGameObject(TScheduler& scheduler, const QString& name, int partCount,
                                           const QString& shapeText,
                                           const TAnimationSpriteConfigurationParameters& sprite,
                                           const TBitmapResource* frames, const QString& reliefTypes)
    : TGameObject(scheduler, otAnimation, name, partCount, shapeText, QString(), QString(), nullptr, frames,
                  kFrameInterval),
      sprite_(sprite),
      reliefTypes_(QLatin1Char(',') + reliefTypes + QLatin1Char(',')),
      scratchRows_(static_cast<std::size_t>(std::max(PartCount(), 1))) {}

TAnimationGameObject::~TAnimationGameObject() = default;

void TAnimationGameObject::Play() {
    BuildBangRows(sprite_, -1, PartCount(), scratchRows_, 1);
    StartWholeAnimation(kFrameInterval, scratchRows_, false, true);
}

void TAnimationGameObject::Stop() { StopWholeAnimation(); }

bool TAnimationGameObject::PlaysOnRelief(int reliefType) const {
    // Built without allocating: a players' search runs on every miss.
    char probe[16];
    int length = 0;
    probe[length++] = ',';
    unsigned value =
        reliefType < 0 ? static_cast<unsigned>(-static_cast<long long>(reliefType)) : static_cast<unsigned>(reliefType);
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    if (reliefType < 0) probe[length++] = '-';
    while (count) probe[length++] = digits[--count];
    probe[length++] = ',';
    return reliefTypes_.contains(QLatin1String(probe, length));
}

}  // namespace karvel
