#include "presentation/TInformationForm.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "platform/HandlerGuard.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TShadowLabel.h"

namespace karvel {

TInformationForm::TInformationForm(QWidget* parent)
    : TSkinnedDialog(parent),
      infoImage_(new QLabel(this)),
      infoLabel_(new TShadowLabel(this)),
      okButton_(new TDialogPicButton(this)),
      cancelButton_(new TDialogPicButton(this)) {
    resize(370, 198);
    // The icon and the text take no clicks: a press on them belongs to the window (dragging).
    infoImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    infoImage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(okButton_, &TDialogPicButton::clicked, this, [this] { Guarded([this] { OkPicButtonClick(); }); });
    connect(cancelButton_, &TDialogPicButton::clicked, this, [this] { Guarded([this] { CancelPicButtonClick(); }); });
    SetDefaultButton(okButton_);
}

void TInformationForm::keyPressEvent(QKeyEvent* event) {
    // Space on no button is OK's too.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        Guarded([this] { OkPicButtonClick(); });
        return;
    }
    TSkinnedDialog::keyPressEvent(event);
}

void TInformationForm::ApplySkin(const TInformationSkin& skin) {
    ApplyFrame(skin.frame);
    const bool haveIcons = QFileInfo(skin.iconsFile).isFile();
    // A skin without a strip shows none, not the previous skin's.
    iconStrip_ = haveIcons ? TSkinPicture::Open(skin.iconsFile) : TSkinPicture();
    if (!haveIcons) infoImage_->clear();
    const QSize strip = iconStrip_.Size();
    infoImage_->setGeometry(skin.iconPlace.x(), skin.iconPlace.y(), strip.width() / kIconCells, strip.height());
    infoLabel_->ApplySkin(skin.text);
    okButton_->ApplySkin(skin.ok.place, skin.ok.spritesFile);
    cancelButton_->ApplySkin(skin.cancel.place, skin.cancel.spritesFile);
    if (haveIcons) SkinPicturesChanged();
}

void TInformationForm::ShowSkinPictures() {
    // Until the first message the box shows the strip from its left edge.
    if (iconCell_ < 0 || !ShowIconCell()) infoImage_->setPixmap(QPixmap::fromImage(IconStrip()));
}

bool TInformationForm::ShowIconCell() {
    const QImage& strip = IconStrip();
    if (strip.isNull() || iconCell_ < 0 || iconCell_ >= kIconCells) return false;
    const int w = strip.width() / kIconCells;
    infoImage_->setPixmap(QPixmap::fromImage(strip.copy(iconCell_ * w, 0, w, strip.height())));
    return true;
}

void TInformationForm::Prepare(const QString& text, int iconCell, bool cancelUsable) {
    infoLabel_->SetText(text);
    iconCell_ = iconCell;
    ShowIconCell();
    cancelButton_->setEnabled(cancelUsable);
    // Each message starts with OK focused, whatever the last one was answered with.
    okButton_->setFocus(Qt::OtherFocusReason);
}

int TInformationForm::Execute(const QString& text, int iconCell, bool cancelUsable) {
    Prepare(text, iconCell, cancelUsable);
    return exec() == kResultYes ? kResultYes : kResultCancel;
}

void TInformationForm::OkPicButtonClick() { done(kResultYes); }

void TInformationForm::CancelPicButtonClick() { done(kResultCancel); }

}  // namespace karvel
