#pragma once

#include <memory>
#include <vector>

#include "field/TGameObject.h"

namespace karvel {

// The splash that marks a miss. It belongs to no one on the field; the players move it from cell
// to cell (Stop, PlaceAnimation, Play).
class TAnimationGameObject : public TGameObject {
public:
    static constexpr int kFrameInterval = 120;

    TAnimationGameObject(TScheduler& scheduler, const QString& name, int partCount, const QString& shapeText,
                         const TAnimationSpriteConfigurationParameters& sprite, const TBitmapResource* frames,
                         const QString& reliefTypes);
    ~TAnimationGameObject() override;

    void Play();
    void Stop();
    bool PlaysOnRelief(int reliefType) const;

    const QString& ReliefTypes() const { return reliefTypes_; }
    const TAnimationSpriteConfigurationParameters& Sprite() const { return sprite_; }

private:
    TAnimationSpriteConfigurationParameters sprite_;
    QString reliefTypes_;                 // ",1,2," so a search for ",1," finds whole numbers only
    std::vector<TFrameRow> scratchRows_;  // one per part
};

}  // namespace karvel
