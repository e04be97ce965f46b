#pragma once

#include <QString>
#include <future>
#include <optional>

#include "presentation/TPackageStore.h"

namespace karvel {

// The packages of the first game, unpacked on a thread of their own while the main window is being
// built, so that the first game finds them done: the skin as TPackageStore::UnpackStartupSkin
// unpacks it (falling back to the default skin), then, when a skin came out, the sound package.
// The thread works on a copy of the store whose password and limits are read on the calling
// thread before it starts, and writes no settings; nothing else touches the package folder until
// the results are taken.
class TStartupUnpacking {
public:
    TStartupUnpacking() = default;
    ~TStartupUnpacking();  // waits for the thread
    TStartupUnpacking(const TStartupUnpacking&) = delete;
    TStartupUnpacking& operator=(const TStartupUnpacking&) = delete;

    void Start(const TPackageStore& store, const QString& password, const QString& defaultSkin);
    bool SkinPending() const { return skinPending_; }
    bool SoundPending() const { return soundPending_; }
    // Waits for the skin. `store` learns the skin that is current now (the default after a fallback).
    TStartupSkinResult TakeSkin(TPackageStore& store);
    // Waits for the sound package; none when it was not unpacked (the skin failed).
    std::optional<TPackageResult> TakeSound();
    // Waits for the thread, whatever it still does (before the package folder is emptied).
    void Wait();

private:
    struct Outcome {
        TStartupSkinResult skin;
        QString skinFileName;
        std::optional<TPackageResult> sound;
    };
    Outcome& Finished();

    std::future<Outcome> running_;
    std::optional<Outcome> outcome_;
    bool skinPending_ = false;
    bool soundPending_ = false;
};

}  // namespace karvel
