#include "presentation/TSkinnedDialog.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "presentation/TDialogPicButton.h"
#include "presentation/TShadowLabel.h"
#include "presentation/TWindowShape.h"

namespace karvel {

TSkinnedDialog::TSkinnedDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dragMask_(this) {
    dragMask_.Install(this);
}

void TSkinnedDialog::ApplyFrame(const TDialogFrameSkin& frame) {
    // A dialog takes every skin in place, so nothing of the previous skin may stay: a skin without
    // a background or a shape shows none.
    background_ = TSkinPicture();
    clearMask();
    update();
    LoadBackground(frame.backgroundFile);
    dragMask_.Load(frame.dragMaskFile);
    ApplyWindowShape(this, frame.shapeFile);
}

void TSkinnedDialog::LoadBackground(const QString& file) {
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    background_ = TSkinPicture::Open(file);
    // An open dialog shows the new skin at once; a closed one decodes when it opens.
    if (isVisible()) background_.Image();
    update();
}

void TSkinnedDialog::SkinPicturesChanged() {
    skinPicturesWaiting_ = !isVisible();
    if (!skinPicturesWaiting_) ShowSkinPictures();
}

// QDialog's own reject would end with 0, which is not one of the game's results.
void TSkinnedDialog::reject() { done(kResultCancel); }

void TSkinnedDialog::SetDefaultButton(TDialogPicButton* button, bool takeFocus) {
    defaultButton_ = button;
    defaultTakesFocus_ = takeFocus;
}

void TSkinnedDialog::keyPressEvent(QKeyEvent* event) {
    // A focused button takes Enter itself; from anywhere else it is the default button's.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (defaultButton_ && defaultButton_->isVisibleTo(this) && defaultButton_->isEnabled())
            emit defaultButton_->clicked();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSkinnedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    background_.Image();
    if (skinPicturesWaiting_) {
        skinPicturesWaiting_ = false;
        ShowSkinPictures();
    }
    if (defaultTakesFocus_ && defaultButton_ && defaultButton_->isVisibleTo(this) && defaultButton_->isEnabled())
        defaultButton_->setFocus(Qt::OtherFocusReason);
}

void TSkinnedDialog::ApplyEditSkin(QWidget* edit, const TEditSkin& skin) {
    if (!edit) return;
    edit->setGeometry(skin.bounds);
    edit->setFont(TShadowLabel::FontFromSkin(skin.font));
    QPalette palette = edit->palette();
    // The disabled group keeps its colours. Base and Text serve edit fields, Button and ButtonText
    // button-like ones.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, skin.colour);
        palette.setColor(group, QPalette::Button, skin.colour);
        palette.setColor(group, QPalette::Text, skin.font.colour);
        palette.setColor(group, QPalette::ButtonText, skin.font.colour);
        palette.setColor(group, QPalette::WindowText, skin.font.colour);
    }
    edit->setPalette(palette);
}

void TSkinnedDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    const QImage& background = Background();
    if (background.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, background);
}

void TSkinnedDialog::CentreOver(const QWidget* window) {
    if (!window) return;
    window = window->window();
    // Our own place rather than QDialog's: it allows for a title bar a borderless dialog does not
    // have (so its dialog opens 10 pixels left of and 40 above the middle), and it leaves a dialog
    // that was once moved where it was.
    const QRect frame = window->frameGeometry();
    QRect place(QPoint(0, 0), size());
    place.moveCenter(frame.center());
    if (const QScreen* screen = window->screen()) {
        const QRect desk = screen->availableGeometry();
        // On a desk from 0 to 1919 a 400 wide dialog goes no further right than 1520. The outer
        // max wins for a dialog wider than the desk, keeping its left edge visible.
        place.moveLeft(std::max(desk.left(), std::min(place.left(), desk.right() - place.width() + 1)));
        place.moveTop(std::max(desk.top(), std::min(place.top(), desk.bottom() - place.height() + 1)));
    }
    move(place.topLeft());
}

}  // namespace karvel
