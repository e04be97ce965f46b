#pragma once

#include <cstdint>

#include "field/TRelief.h"

namespace karvel {

class TAnimationGameObject;
class TBitmapResource;
class TFieldOwner;
class TKVShipGameObject;
class TPole;

// One grid position. Cells only point at objects and owners; the field owns the cell.
class TPoleCell {
public:
    TPoleCell(int row, int column, TPole* field, TFieldOwner* owner, std::uint8_t cellType,
              const TBitmapResource* frames, int reliefFrame);
    // The relief points back at its cell: cells never move.
    TPoleCell(const TPoleCell&) = delete;
    TPoleCell& operator=(const TPoleCell&) = delete;

    void Draw(int mode, const TBitmapResource* frames, int frame);
    void AttachObject(TKVShipGameObject* object, int part);
    void AttachAnimation(TAnimationGameObject* animation, int part);

    std::uint8_t CellType() const { return cellType_; }
    TPole* Field() const { return field_; }
    int ObjectPart() const { return objectPart_; }
    int AnimationPart() const { return animationPart_; }
    TAnimationGameObject* Animation() const { return animation_; }
    int Column() const { return column_; }
    int Row() const { return row_; }
    TFieldOwner* Owner() const { return owner_; }
    TRelief& Relief() { return relief_; }
    const TRelief& Relief() const { return relief_; }
    TKVShipGameObject* Object() const { return object_; }

private:
    std::uint8_t cellType_;
    TPole* field_;
    int objectPart_ = -1;
    int animationPart_ = -1;
    TAnimationGameObject* animation_ = nullptr;
    int column_;
    int row_;
    TFieldOwner* owner_;
    TRelief relief_;
    TKVShipGameObject* object_ = nullptr;
};

}  // namespace karvel
