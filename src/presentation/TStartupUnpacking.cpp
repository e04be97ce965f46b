/*
 * Runs the startup unpacking through std::async and hands the outcome back in parts. Start
 * launches the work, TakeSkin and TakeSound block until it has ended and read the one stored
 * outcome, and Wait settles it without clearing the pending flags.
 */
#include "presentation/TStartupUnpacking.h"

namespace karvel {

TStartupUnpacking::~TStartupUnpacking() { Wait(); }

void TStartupUnpacking::Start(const TPackageStore& store, const QString& password, const QString& defaultSkin) {
    // An earlier run ends first; that stores its outcome, so the reset below must come after, or
    // Finished would return the old one.
    Wait();
    TPackageStore copy = store;
    copy.SetPasswordSource([password] { return password; });
    const TUnpackLimits limits = store.Limits();
    copy.SetSettingReader([limits](const QString& name) {
        if (name == QLatin1String(TPackageStore::kMemberLimitSetting)) return QString::number(limits.member);
        if (name == QLatin1String(TPackageStore::kTotalLimitSetting)) return QString::number(limits.total);
        return QString();
    });
    copy.SetSettingWriter({});
    skinPending_ = soundPending_ = true;
    outcome_.reset();
    running_ = std::async(std::launch::async, [copy = std::move(copy), defaultSkin]() mutable {
        Outcome outcome;
        try {
            outcome.skin = copy.UnpackStartupSkin(defaultSkin);
            outcome.skinFileName = copy.SkinFileName();
            if (outcome.skin.result) outcome.sound = copy.ExtractPackage(peSound, copy.PackageDir());
        } catch (const std::exception& error) {
            // Nothing may leave the thread but its outcome.
            outcome.skin.result = {false, QString::fromLocal8Bit(error.what())};
            outcome.skinFileName = copy.SkinFileName();
        }
        return outcome;
    });
}

TStartupUnpacking::Outcome& TStartupUnpacking::Finished() {
    // A future gives its value once, so the first caller stores it in outcome_ and later callers
    // reuse it.
    if (!outcome_) outcome_ = running_.get();
    return *outcome_;
}

TStartupSkinResult TStartupUnpacking::TakeSkin(TPackageStore& store) {
    skinPending_ = false;
    Outcome& outcome = Finished();
    store.SetSkinFileName(outcome.skinFileName);
    return outcome.skin;
}

std::optional<TPackageResult> TStartupUnpacking::TakeSound() {
    soundPending_ = false;
    return Finished().sound;
}

void TStartupUnpacking::Wait() {
    // valid() is false before Start and after the value was fetched, so a repeated wait, or the
    // destructor's, returns at once.
    if (running_.valid()) Finished();
}

}  // namespace karvel
