#include "field/TPoleCell.h"

#include "field/TAnimationGameObject.h"
#include "field/TKVShipGameObject.h"
#include "field/TPole.h"

namespace karvel {

TPoleCell::TPoleCell(int row, int column, TPole* field, TFieldOwner* owner, std::uint8_t cellType,
                     const TBitmapResource* frames, int reliefFrame)
    : cellType_(cellType),
      field_(field),
      column_(column),
      row_(row),
      owner_(owner),
      relief_(this, frames, reliefFrame) {}

void TPoleCell::Draw(int mode, const TBitmapResource* frames, int frame) {
    if (field_) field_->DrawCell(mode, frames, row_, column_, frame);
}

void TPoleCell::AttachObject(TKVShipGameObject* object, int part) {
    object_ = object;
    objectPart_ = part;
    if (object) object->SetPartCell(part, this);
}

void TPoleCell::AttachAnimation(TAnimationGameObject* animation, int part) {
    animation_ = animation;
    animationPart_ = part;
    if (animation) animation->SetPartCell(part, this);
}

}  // namespace karvel
