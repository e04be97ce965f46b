#pragma once

#include <array>
#include <memory>
#include <vector>

#include "field/TGameObject.h"

namespace karvel {

// A ship or mine: the state machine of placing and shooting, and the flash, burning and crash
// sequences built from its sprite file.
class TKVShipGameObject : public TGameObject {
public:
    static constexpr int kFrameInterval = 150;

    // objectType is otShip or otMine; sprite is copied (the field reads each kind's sprite file once).
    TKVShipGameObject(TScheduler& scheduler, std::uint8_t objectType, std::uint8_t defaultState,
                      const TShipSpriteConfigurationParameters& sprite, const QString& name, int partCount,
                      const QString& shapeText, const QString& buttonPicture, const QString& turnedButtonPicture,
                      TFieldOwner* owner, const TBitmapResource* frames);
    ~TKVShipGameObject() override;

    // part -1 names no part (states 3 and 4 then start no part sequence).
    void SetState(std::uint8_t state, int part = -1);
    // A shot at one part: srHit, srDestroyed, srMineExploded or srInvalid.
    TShotResult Hit(int part);

    std::uint8_t GetState() const { return state_; }
    std::uint8_t PartState(int part) const;
    int HitPartCount() const;
    // Row and column of the last part with a cell that is intact; outputs untouched when none.
    void LastIntactPartCell(int& row, int& column) const;
    bool IsMine() const { return GetObjectType() == otMine; }
    bool CanRotate() const { return !ButtonPicture().isEmpty() && !TurnedButtonPicture().isEmpty(); }

    // Judges the preview that just set the part cells: offField when some part has no cell of type 1.
    // neighbours: the cells around the parts, in the order PreviewObject listed them.
    void CheckPlacement(TPoleCell* const* neighbours, int neighbourCount, bool offField);

    // Draws the parts never hit as an intact ship is drawn, into the field picture and onto the
    // screen, hidden or not: the opponent's fleet shown after a lost game. Returns the parts drawn.
    int RevealIntactParts();

    const TShipSpriteConfigurationParameters& Sprite() const { return sprite_; }

private:
    void ShowPreviewFrames(int stillKind);

    std::uint8_t state_;
    std::array<std::uint8_t, kMaxObjectParts> partStates_{};
    TShipSpriteConfigurationParameters sprite_;
    // Scratch rows, one per part, so a shot allocates nothing.
    std::vector<TFrameRow> scratchRows_;
    std::vector<int> scratchStill_;
};

}  // namespace karvel
