#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "presentation/SkinElements.h"

class QWidget;

namespace karvel {

class TChangeSkinForm;
class TChangeSoundForm;
class TConfigurationForm;
class TInternetSettings;
class TNPXRegistry;
class TPackageStore;
class TSoundPlayer;

// The dialogs the main window's menus open: skin choice, sound choice and the Internet settings.
// The first skin load builds them and every load re-skins them in place, also while one is open
// (its file dialog or a question may be waiting); until the first load, opening one does nothing.
class TMenuDialogs {
public:
    // What the dialogs reach of the main window. The references outlive this object.
    struct TWiring {
        QWidget* parent = nullptr;
        QString packageFolder;
        TPackageStore* packages = nullptr;
        TSoundPlayer* sound = nullptr;
        TNPXRegistry* registry = nullptr;
        TInternetSettings* internetSettings = nullptr;
        std::function<int(int kind, const QString& text)> showInfo;
        std::function<void(const QString& topic)> help;
        // The skin dialog's choice, loaded by the next game.
        std::function<void(const QString& package)> skinChangePending;
    };

    explicit TMenuDialogs(TWiring wiring);
    ~TMenuDialogs();
    TMenuDialogs(const TMenuDialogs&) = delete;
    TMenuDialogs& operator=(const TMenuDialogs&) = delete;

    // Builds the three dialogs at the first call; skins them from a skin's records.
    void Build(const TChangeSkinSkin& skin, const TChangeSoundSkin& sound, const TInternetSettingsSkin& internet);
    void Clear();

    void OpenSkinChoice();
    void OpenSoundChoice();
    void OpenInternetSettings();

    TChangeSkinForm* SkinForm() const { return skinForm_.get(); }
    TChangeSoundForm* SoundForm() const { return soundForm_.get(); }
    TConfigurationForm* InternetSettingsForm() const { return configurationForm_.get(); }

private:
    TWiring wiring_;
    std::unique_ptr<TChangeSkinForm> skinForm_;
    std::unique_ptr<TChangeSoundForm> soundForm_;
    std::unique_ptr<TConfigurationForm> configurationForm_;
};

}  // namespace karvel
