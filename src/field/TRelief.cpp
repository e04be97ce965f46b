#include "field/TRelief.h"

#include "field/TPoleCell.h"

namespace karvel {

TRelief::TRelief(TPoleCell* cell, const TBitmapResource* frames, int frame)
    : cell_(cell), defaultFrame_(frame), currentFrame_(frame), frames_(frames) {}

void TRelief::Draw(int mode, int frame) {
    if (!frames_ || !cell_) return;
    cell_->Draw(mode, frames_, frame < 0 ? currentFrame_ : frame);
}

}  // namespace karvel
