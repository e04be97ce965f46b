#pragma once

#include <QString>
#include <functional>

#include "presentation/SkinElements.h"
#include "presentation/TPackageChooserForm.h"

namespace karvel {

// "Change sound...": the current sound package's picture and path, browsing to another package,
// and the sound switch. OK hands both to SetSoundPackage at once, without a question; Cancel drops
// them.
class TChangeSoundForm : public TPackageChooserForm {
    Q_OBJECT
public:
    static const QString kHelpTopic;  // "karvel.chm::/change_sound.htm"
    // How far the hidden switch button is moved out of the way.
    static constexpr int kHiddenShift = 500;

    // SetSoundPackage (file name, enabled) of the main window.
    using SoundPackageHook = std::function<void(const QString& fileName, bool enabled)>;

    TChangeSoundForm(QString packageDir, QString previewDir, QWidget* parent = nullptr);

    void SetSoundPackage(SoundPackageHook hook) { setSoundPackage_ = std::move(hook); }

    // As the skin dialog, plus both switch buttons at the one switch place; ToggleLeft is kept.
    void ApplySkin(const TChangeSoundSkin& skin);
    // Opens the dialog modally for the current sound package and switch.
    int Execute(const QString& currentPath, bool soundEnabled);
    void Prepare(const QString& currentPath, bool soundEnabled);

    void OkPicButtonClick() override;
    // Sound on -> off, and back. Nothing is stored before OK.
    void EnablePicButtonClick();
    void DisablePicButtonClick();

    bool SoundOn() const { return soundOn_; }
    int ToggleLeft() const { return toggleLeft_; }
    TDialogPicButton* EnablePicButton() const { return enableButton_; }
    TDialogPicButton* DisablePicButton() const { return disableButton_; }

private:
    void ShowSwitch();

    TDialogPicButton* enableButton_;
    TDialogPicButton* disableButton_;
    int toggleLeft_ = 0;
    int toggleTop_ = 0;
    bool soundOn_ = true;
    SoundPackageHook setSoundPackage_;
};

}  // namespace karvel
