#include "presentation/TChangeSoundForm.h"

#include <QLineEdit>

#include "presentation/TDialogPicButton.h"
#include "presentation/TPackageVersion.h"

namespace karvel {

const QString TChangeSoundForm::kHelpTopic = QStringLiteral("karvel.chm::/change_sound.htm");

TChangeSoundForm::TChangeSoundForm(QString packageDir, QString previewDir, QWidget* parent)
    : TPackageChooserForm({peSoundInfo, QStringLiteral("aboutsnd.jpg"), TPackageVersion::kSoundNotCompatible,
                           QStringLiteral("Karvel sound (*.snd)"), QStringLiteral("snd"), kHelpTopic, false},
                          std::move(packageDir), std::move(previewDir), parent) {
    setWindowTitle(QStringLiteral("Change sound"));
    enableButton_ = NewButton([this] { EnablePicButtonClick(); });
    disableButton_ = NewButton([this] { DisablePicButtonClick(); });
    ShowSwitch();
}

void TChangeSoundForm::ApplySkin(const TChangeSoundSkin& skin) {
    ApplyCommonSkin(skin.frame, skin.previewPlace, skin.path, skin.browse, skin.ok, skin.help, skin.cancel);
    enableButton_->ApplySkin(skin.enableSound.place, skin.enableSound.onSpritesFile);
    disableButton_->ApplySkin(skin.enableSound.place, skin.enableSound.offSpritesFile);
    toggleLeft_ = skin.enableSound.place.x();
    toggleTop_ = skin.enableSound.place.y();
    ShowSwitch();
}

void TChangeSoundForm::ShowSwitch() {
    TDialogPicButton* shown = soundOn_ ? enableButton_ : disableButton_;
    TDialogPicButton* hidden = soundOn_ ? disableButton_ : enableButton_;
    shown->move(toggleLeft_, toggleTop_);
    shown->setVisible(true);
    shown->setEnabled(true);
    hidden->move(toggleLeft_ + kHiddenShift, toggleTop_);
    hidden->setVisible(false);
    hidden->setEnabled(false);
}

void TChangeSoundForm::Prepare(const QString& currentPath, bool soundEnabled) {
    PrepareCommon(currentPath);
    soundOn_ = soundEnabled;
    ShowSwitch();
}

int TChangeSoundForm::Execute(const QString& currentPath, bool soundEnabled) {
    Prepare(currentPath, soundEnabled);
    return exec();
}

void TChangeSoundForm::EnablePicButtonClick() {
    soundOn_ = false;
    ShowSwitch();
}

void TChangeSoundForm::DisablePicButtonClick() {
    soundOn_ = true;
    ShowSwitch();
}

void TChangeSoundForm::OkPicButtonClick() {
    if (setSoundPackage_) setSoundPackage_(PathEdit()->text(), soundOn_);
    done(kResultOk);
}

}  // namespace karvel
