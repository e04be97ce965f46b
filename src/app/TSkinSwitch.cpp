/*
 * Decides which skin package fills the package folder each time Unpack is called. Two one-shot
 * states steer it: the start-up flag, which is looked at first, and the name of a requested
 * package. A request passes through staging, an optional trial and placement, and the first stage
 * that fails reports and ends it. FallBackToStandard sets the start-up flag again, so its effect
 * on the folder comes with the next Unpack.
 */
#include "app/TSkinSwitch.h"

#include "app/TGameSettings.h"
#include "field/FieldTypes.h"
#include "platform/GameError.h"
#include "presentation/TPackageStore.h"

namespace karvel {

namespace {
const QString kStandardInstead = QStringLiteral("\nThe standard skin is used instead.");
}

TSkinSwitch::TSkinSwitch(TPackageStore& packages, TGameSettings& settings, QString standardSkin)
    : packages_(packages), settings_(settings), standardSkin_(std::move(standardSkin)) {}

// Without a hook the text is dropped; callers still learn of a failure from the returned bool.
void TSkinSwitch::Tell(const QString& text) const {
    if (showInfo_) showInfo_(ikError, text);
}

bool TSkinSwitch::Unpack() {
    if (startup_) {
        // Cleared before the work, so a failed start-up is not repeated. A request made meanwhile
        // stays pending for the following call.
        startup_ = false;
        return UnpackStartup();
    }
    if (!pending_.isEmpty()) {
        const QString wanted = pending_;
        // Cleared before the attempt, so a broken package is tried once and the next game goes
        // back to the current skin.
        pending_.clear();
        return UnpackChange(wanted);
    }
    const TPackageResult result = packages_.ExtractPackage(peSkin, packages_.PackageDir());
    if (!result) Tell(TPackageStore::SkinFailureMessage(packages_.SkinFileName(), result.reason));
    return result.ok;
}

bool TSkinSwitch::UnpackStartup() {
    const TStartupSkinResult startup = startupUnpack_ ? startupUnpack_() : packages_.UnpackStartupSkin(standardSkin_);
    if (startup.fellBack) {
        // Said once: the standard skin is what the next start unpacks.
        settings_.SetSkinFileName(packages_.SkinFileName());
        Tell(startup.notice);
    }
    // Checked apart from the fallback: when the standard skin fails as well, the player gets both
    // messages.
    if (!startup.result) Tell(TPackageStore::SkinFailureMessage(packages_.SkinFileName(), startup.result.reason));
    return startup.result.ok;
}

bool TSkinSwitch::UnpackChange(const QString& wanted) {
    TStagedSkin staged = packages_.StageSkin(wanted);
    if (!staged.result) {
        Tell(TPackageStore::SkinFailureMessage(wanted, staged.result.reason));
        return false;
    }
    if (trial_) {
        // Only EGameError counts as a failed trial; other exceptions pass on to the caller of
        // Unpack.
        try {
            trial_(staged.Path());
        } catch (const EGameError& e) {
            // The files are named as the package names them, not by the folder they were tried in.
            QString reason = e.Message();
            reason.replace(staged.Path(), QString());
            Tell(TPackageStore::SkinLoadFailureMessage(wanted, reason));
            return false;
        }
    }
    const TPackageResult result = packages_.PutStagedSkinInPlace(staged);
    if (!result) Tell(TPackageStore::SkinFailureMessage(wanted, result.reason));
    return result.ok;
}

QString TSkinSwitch::FallBackToStandard(const QString& reason) {
    const QString failed = packages_.SkinFileName();
    // Ends the chain of fallbacks: with the standard skin already current, nothing changes and the
    // text is empty.
    if (failed == standardSkin_) return {};
    packages_.SetSkinFileName(standardSkin_);
    settings_.SetSkinFileName(standardSkin_);
    pending_.clear();
    startup_ = true;
    return TPackageStore::SkinLoadFailureMessage(failed, reason) + kStandardInstead;
}

}  // namespace karvel
