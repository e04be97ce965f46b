#include "presentation/TPictureButton.h"

#include "presentation/SpriteStrip.h"
#include "presentation/TDrawingArea.h"
#include "presentation/TMainGraphics.h"

namespace karvel {

namespace {
const QImage& NullImage() {
    static const QImage image;
    return image;
}
}  // namespace

TPictureButton::TPictureButton(TMainGraphics& graphics, TDrawingArea* area, const QString& hint, int spriteCount,
                               const QString& path, int top, int left, bool visible)
    : graphics_(graphics),
      area_(area),
      spriteCount_(spriteCount),
      visible_(visible),
      hint_(hint),
      top_(top),
      left_(left) {
    const QImage picture = SpriteStrip::LoadPicture(path, spriteCount);
    width_ = picture.width() / spriteCount;
    height_ = picture.height();
    if (spriteCount == 5) {
        images_ = SpriteStrip::CutMasked(picture, spriteCount);
        keyColor_ = qRgb(0, 0, 0);
    } else {
        const QRgb topLeft = SpriteStrip::TopLeft(picture);
        images_ = SpriteStrip::CutKeyed(picture, spriteCount, topLeft);
        keyColor_ = spriteCount == 4 ? topLeft : qRgb(0, 0, 0);
    }
}

TPictureButton::~TPictureButton() {
    // A button destroyed while hot or pressed must not leave the paint box captured.
    if ((state_ == bsHot || state_ == bsPressed) && area_) area_->SetMouseCapture(false);
}

const QImage& TPictureButton::Cell(int index) const {
    if (index < 0 || index >= static_cast<int>(images_.size())) return NullImage();
    return images_[static_cast<size_t>(index)];
}

void TPictureButton::SetButtonState(int state) {
    const int previous = state_;
    state_ = state;
    Paint();
    const bool capture = state == bsPressed || (state == bsHot && previous != bsPressed);
    if (area_) area_->SetMouseCapture(capture);
}

void TPictureButton::Paint() {
    if (visible_) {
        // A cell the strip lacks leaves the restored background.
        const QImage& cell = Cell(state_);
        if (cell.isNull()) graphics_.Restore(Rect());
        else graphics_.DrawImage(TMainGraphics::dmOverRestored, cell, left_, top_);
        if (marked_) graphics_.DrawMark(Rect());
    } else if (repaintPending_) {
        graphics_.Restore(Rect());
        repaintPending_ = false;
    }
}

bool TPictureButton::HitTest(int x, int y) const {
    if (!visible_) return false;
    if (x < left_ || x >= left_ + width_ || y < top_ || y >= top_ + height_) return false;
    return SpriteStrip::OnWhite(Cell(state_), x - left_, y - top_) != (keyColor_ | 0xFF000000u);
}

bool TPictureButton::MouseMove(int x, int y) {
    const bool on = HitTest(x, y);
    if (on && state_ == bsNormal) {
        graphics_.SetHint(QString());
        SetButtonState(bsHot);
        if (!hint_.isEmpty()) graphics_.SetHint(hint_);
    } else if (!on && (state_ == bsHot || state_ == bsPressed)) {
        SetButtonState(bsNormal);
    }
    return on;
}

void TPictureButton::MouseDown(int x, int y, int button) {
    if (button == kLeftButton && state_ != bsDisabled && HitTest(x, y)) SetButtonState(bsPressed);
}

void TPictureButton::MouseUp(int x, int y, int button) {
    if (button != kLeftButton || state_ != bsPressed || !HitTest(x, y)) return;
    SetButtonState(bsNormal);
    // The action may destroy this button (a new game reloads the skin): keep a copy of it and
    // touch nothing of the button afterwards.
    const std::function<void()> click = onClick_;
    if (click) click();
}

void TPictureButton::SetEnabled(bool enabled) {
    SetButtonState(enabled ? bsNormal : bsDisabled);
    Paint();
}

void TPictureButton::SetMarked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    Paint();
}

void TPictureButton::SetVisible(bool visible) {
    // Only a button that was shown has anything to erase: an object button made hidden at (0, 0)
    // and hidden again must not wipe the corner of the window.
    if (visible != visible_) repaintPending_ = true;
    visible_ = visible;
    Paint();
}

}  // namespace karvel
