#include "field/TKVShipGameObject.h"

#include <algorithm>

#include "field/TPoleCell.h"

namespace karvel {

TKVShipGameObject::TKVShipGameObject(TScheduler& scheduler, std::uint8_t objectType, std::uint8_t defaultState,
                                     const TShipSpriteConfigurationParameters& sprite, const QString& name,
                                     int partCount, const QString& shapeText, const QString& buttonPicture,
                                     const QString& turnedButtonPicture, TFieldOwner* owner,
                                     const TBitmapResource* frames)
    : TGameObject(scheduler, objectType, name, partCount, shapeText, buttonPicture, turnedButtonPicture, owner, frames,
                  kFrameInterval),
      state_(defaultState),
      sprite_(sprite),
      scratchRows_(static_cast<std::size_t>(std::max(PartCount(), 1))),
      scratchStill_(static_cast<std::size_t>(std::max(PartCount(), 1))) {}

TKVShipGameObject::~TKVShipGameObject() = default;

std::uint8_t TKVShipGameObject::PartState(int part) const {
    return ValidPart(part) ? partStates_[part] : static_cast<std::uint8_t>(ssCannotStay);
}

int TKVShipGameObject::HitPartCount() const {
    int count = 0;
    for (int p = 0; p < PartCount(); ++p)
        if (partStates_[p] == ssDamaged) ++count;
    return count;
}

void TKVShipGameObject::LastIntactPartCell(int& row, int& column) const {
    for (int p = PartCount() - 1; p >= 0; --p) {
        const TPoleCell* cell = PartCell(p);
        if (cell && partStates_[p] == ssIntact) {
            row = cell->Row();
            column = cell->Column();
            return;
        }
    }
}

void TKVShipGameObject::SetState(std::uint8_t state, int part) {
    const int parts = PartCount();
    const int interval = FrameInterval();
    if (state != ssDamaged)
        for (int p = 0; p < parts; ++p) partStates_[p] = state;
    switch (state) {
        case ssCannotStay:
        case ssMayStay:
            SetPlaced(false);
            break;
        case ssIntact:
            if (state_ == ssMayStay && !IsHidden()) {
                ShipStillFrames(sprite_, sskStayOnPole, parts, Orientation(), scratchStill_);
                for (int p = 0; p < parts; ++p) SetStillFrame(p, scratchStill_[p]);
                DrawStillFrames(dmBufferAndScreen);
            }
            SetPlaced(true);
            break;
        case ssDamaged:
            if (ValidPart(part)) {
                partStates_[part] = ssDamaged;
                BuildShipRows(sprite_, part, parts, Orientation(), scratchRows_, srkHitFlash, 1);
                StartPartAnimation(part, interval, scratchRows_[part], false, true, false);
                BuildShipRows(sprite_, part, parts, Orientation(), scratchRows_, srkBurning, 10000);
                StartPartAnimation(part, interval, scratchRows_[part], true, true, false);
            }
            break;
        case ssDestroyed:
            if (ValidPart(part) && !IsMine()) {
                BuildShipRows(sprite_, part, parts, Orientation(), scratchRows_, srkHitFlash, 1);
                StartPartAnimation(part, interval, scratchRows_[part], false, true, true);
            }
            BuildShipRows(sprite_, -1, parts, Orientation(), scratchRows_, srkCrash, 1);
            StartWholeAnimation(interval, scratchRows_, true, true);
            break;
        default:
            break;
    }
    state_ = state;
}

TShotResult TKVShipGameObject::Hit(int part) {
    if (!ValidPart(part) || partStates_[part] != ssIntact) return srInvalid;
    if (state_ == ssIntact) {
        if (PartCount() > 1) {
            SetState(ssDamaged, part);
            return srHit;
        }
        SetState(ssDestroyed, part);
        return IsMine() ? srMineExploded : srDestroyed;
    }
    if (state_ == ssDamaged) {
        if (HitPartCount() + 1 == PartCount()) {
            SetState(ssDestroyed, part);
            return srDestroyed;
        }
        SetState(ssDamaged, part);
        return srHit;
    }
    return srInvalid;
}

void TKVShipGameObject::ShowPreviewFrames(int stillKind) {
    if (IsHidden()) return;
    const int parts = PartCount();
    ShipStillFrames(sprite_, stillKind, parts, Orientation(), scratchStill_);
    for (int p = 0; p < parts; ++p) {
        SetStillFrame(p, scratchStill_[p]);
        if (PartCell(p)) DrawPart(stillKind == sskStayOnPole ? dmSeeThrough : dmOverRestored, scratchStill_[p], p);
    }
}

void TKVShipGameObject::CheckPlacement(TPoleCell* const* neighbours, int neighbourCount, bool offField) {
    if (offField) {
        SetState(ssCannotStay);
    } else {
        SetState(ssMayStay);
        TFieldOwner* owner = Owner();
        for (int p = 0; p < PartCount(); ++p) {
            const TPoleCell* cell = PartCell(p);
            if (!cell) break;
            const TKVShipGameObject* there = cell->Object();
            if ((there && there->Owner() == owner) || cell->Owner() != owner) {
                SetState(ssCannotStay);
                break;
            }
        }
        if (state_ == ssMayStay) {
            for (int i = 0; i < neighbourCount; ++i) {
                const TKVShipGameObject* there = neighbours[i]->Object();
                if (there && there->Owner() == owner) {
                    SetState(ssCannotStay);
                    break;
                }
            }
        }
    }
    ShowPreviewFrames(state_ == ssMayStay ? sskStayOnPole : sskCannotStay);
}

int TKVShipGameObject::RevealIntactParts() {
    if (!IsPlaced()) return 0;
    const int parts = PartCount();
    ShipStillFrames(sprite_, sskStayOnPole, parts, Orientation(), scratchStill_);
    int drawn = 0;
    for (int p = 0; p < parts; ++p) {
        if (partStates_[p] != ssIntact || !PartCell(p)) continue;
        DrawPart(dmBufferAndScreen, scratchStill_[p], p);
        ++drawn;
    }
    return drawn;
}

}  // namespace karvel
