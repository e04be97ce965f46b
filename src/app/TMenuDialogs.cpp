#include "app/TMenuDialogs.h"

#include "app/TNPXRegistry.h"
#include "field/FieldTypes.h"
#include "network/TConfigurationForm.h"
#include "platform/TAppPaths.h"
#include "presentation/TChangeSkinForm.h"
#include "presentation/TChangeSoundForm.h"
#include "presentation/TPackageStore.h"
#include "presentation/TSoundPlayer.h"

namespace karvel {

TMenuDialogs::TMenuDialogs(TWiring wiring) : wiring_(std::move(wiring)) {}

TMenuDialogs::~TMenuDialogs() = default;

void TMenuDialogs::Clear() {
    skinForm_.reset();
    soundForm_.reset();
    configurationForm_.reset();
}

void TMenuDialogs::Build(const TChangeSkinSkin& skin, const TChangeSoundSkin& sound,
                         const TInternetSettingsSkin& internet) {
    TWiring& w = wiring_;
    auto extract = [packages = w.packages](TPackageExtract kind, const QString& target, const QString& archive) {
        return packages->ExtractPackage(kind, target, archive);
    };

    if (!skinForm_) {
        skinForm_ = std::make_unique<TChangeSkinForm>(w.packageFolder, TAppPaths::PreviewDir(), w.parent);
        skinForm_->SetShowInfo(w.showInfo);
        skinForm_->SetHelp(w.help);
        skinForm_->SetExtractPackage(extract);
        skinForm_->SetSkinChangePending(w.skinChangePending);
    }
    skinForm_->ApplySkin(skin);

    if (!soundForm_) {
        soundForm_ = std::make_unique<TChangeSoundForm>(w.packageFolder, TAppPaths::PreviewDir(), w.parent);
        soundForm_->SetShowInfo(w.showInfo);
        soundForm_->SetHelp(w.help);
        soundForm_->SetExtractPackage(extract);
        soundForm_->SetSoundPackage([&w](const QString& file, bool enabled) {
            const TPackageResult result = w.packages->SetSoundPackage(file, enabled);
            w.sound->SetEnabled(enabled);
            if (!result && w.showInfo) w.showInfo(ikError, result.reason);
        });
    }
    soundForm_->ApplySkin(sound);

    if (!configurationForm_) {
        TNPXRegistry* registry = w.registry;
        configurationForm_ = std::make_unique<TConfigurationForm>(
            *w.internetSettings, [registry](const QString& name) { return registry->ReadValue(name); },
            [registry](const QString& name, const QString& text) { registry->WriteValue(name, text); }, w.parent);
        configurationForm_->SetHelp(w.help);
    }
    configurationForm_->ApplySkin(internet);
}

void TMenuDialogs::OpenSkinChoice() {
    if (skinForm_) skinForm_->Execute(wiring_.packages->SkinFileName());
}

void TMenuDialogs::OpenSoundChoice() {
    if (soundForm_) soundForm_->Execute(wiring_.packages->SoundFileName(), wiring_.packages->SoundEnabled());
}

void TMenuDialogs::OpenInternetSettings() {
    if (configurationForm_) configurationForm_->Execute();
}

}  // namespace karvel
