#include "presentation/TSkinnedDialog.h"

#include <QFileInfo>
#include <QPainter>

#include "platform/GameError.h"
#include "presentation/TShadowLabel.h"
#include "presentation/TWindowShape.h"

namespace karvel {

TSkinnedDialog::TSkinnedDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dragMask_(this) {
    dragMask_.Install(this);
}

void TSkinnedDialog::ApplyFrame(const TDialogFrameSkin& frame) {
    LoadBackground(frame.backgroundFile);
    dragMask_.Load(frame.dragMaskFile);
    ApplyWindowShape(this, frame.shapeFile);
}

void TSkinnedDialog::LoadBackground(const QString& file) {
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    background_ = LoadPicture(file);
    update();
}

QImage TSkinnedDialog::LoadPicture(const QString& file) {
    QImage picture(file);
    if (picture.isNull()) throw EFOpenError(file);
    return picture;
}

void TSkinnedDialog::reject() { done(kResultCancel); }

void TSkinnedDialog::ApplyEditSkin(QWidget* edit, const TEditSkin& skin) {
    if (!edit) return;
    edit->setGeometry(skin.bounds);
    edit->setFont(TShadowLabel::FontFromSkin(skin.font));
    QPalette palette = edit->palette();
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
    if (background_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, background_);
}

}  // namespace karvel
