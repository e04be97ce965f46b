#pragma once

#include <QString>
#include <functional>

#include "presentation/TPackageStore.h"

namespace karvel {

class TGameSettings;

// Which skin package the game uses, and the change to another. A new skin is unpacked beside the
// package folder and tried there; only one that loads takes the place of the skin in use, so a
// broken package leaves the game, its window and its clock as they were, and the player is told
// which package failed and why. At start-up a stored skin that cannot be used gives way to the
// standard one: said once, and the standard package is stored.
class TSkinSwitch {
public:
    // ShowInfo (kind, text) of the main window.
    using ShowInfoHook = std::function<int(int kind, const QString& text)>;
    // Tries a skin folder as a game would use it; raises the error its load would meet.
    using Trial = std::function<void(const QString& folder)>;

    TSkinSwitch(TPackageStore& packages, TGameSettings& settings, QString standardSkin);

    void SetShowInfo(ShowInfoHook hook) { showInfo_ = std::move(hook); }
    void SetTrial(Trial trial) { trial_ = std::move(trial); }
    // What unpacks the skin at start-up; by default the store's UnpackStartupSkin. The main window
    // hands over the unpacking it started before its splash screen.
    using StartupUnpack = std::function<TStartupSkinResult()>;
    void SetStartupUnpack(StartupUnpack unpack) { startupUnpack_ = std::move(unpack); }

    // The skin dialog's choice, unpacked by the next game that unpacks the skin.
    void RequestChange(const QString& package) { pending_ = package; }
    const QString& PendingChange() const { return pending_; }

    // Puts the skin the next game uses into the package folder: at start-up the current one (or
    // the standard one when it does not unpack), after a request the new one once it was tried,
    // otherwise the current one again. False when nothing changed; the player has been told why.
    bool Unpack();

    // The first game could not be built with a stored skin (`reason`): makes the standard skin
    // current and stores it, so that the next Unpack unpacks it, and returns what to tell the
    // player once that skin is up. Empty when the standard skin is the one that failed.
    QString FallBackToStandard(const QString& reason);

private:
    bool UnpackStartup();
    bool UnpackChange(const QString& wanted);
    void Tell(const QString& text) const;

    TPackageStore& packages_;
    TGameSettings& settings_;
    QString standardSkin_;
    ShowInfoHook showInfo_;
    Trial trial_;
    StartupUnpack startupUnpack_;
    QString pending_;
    bool startup_ = true;
};

}  // namespace karvel
