/*
 * Maps cue numbers to wave files and hands them to a back-end. The file is resolved and read anew
 * for each sound, so a changed folder counts from the next cue.
 */
#include "presentation/TSoundPlayer.h"

#include <array>
#include <optional>

#include "platform/PackageFileResolver.h"
#include "platform/TWaveFile.h"
#include "presentation/TPulseSoundBackEnd.h"

namespace karvel {

namespace {
// The position is the cue number: 0 is seted.wav, 15 is info.wav. Reordering changes which sound a
// cue plays.
constexpr std::array<const char*, TSoundPlayer::kCueCount> kCueFiles{
    "seted.wav", "setalll.wav", "setallr.wav", "emptyl.wav", "emptyr.wav", "minel.wav", "miner.wav", "mineset.wav",
    "hitl.wav",  "hitr.wav",    "killl.wav",   "killr.wav",  "win.wav",    "lose.wav",  "error.wav", "info.wav"};
}  // namespace

QString TSoundPlayer::CueFile(int cue) {
    if (cue < 0 || cue >= kCueCount) return QString();
    return QString::fromLatin1(kCueFiles[static_cast<size_t>(cue)]);
}

TSoundPlayer::TSoundPlayer(std::unique_ptr<TSoundBackEnd> backEnd) : backEnd_(std::move(backEnd)) {
    // Keeps backEnd_ non-null, which PlaySoundFile relies on.
    if (!backEnd_) backEnd_ = std::make_unique<TPulseSoundBackEnd>();
}

TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::PlaySoundCue(int cue) {
    const QString name = CueFile(cue);
    if (name.isEmpty()) return;
    PlaySoundFile(name, enabled_);
}

void TSoundPlayer::PlaySoundFile(const QString& name, bool enabled) {
    // Tests the argument, not enabled_; a sound already playing goes on.
    if (!enabled) return;
    const QString path = PackageFileResolver::Resolve(folder_, name);
    // Stays empty for an unresolved path as for a failed load, so both end in the beep.
    std::optional<TWaveFile> wave;
    if (!path.isEmpty()) wave = TWaveFile::Load(path);
    if (!wave) {
        // The default sound replaces the cue that plays, as a new cue would.
        backEnd_->Stop();
        backEnd_->Beep();
        return;
    }
    backEnd_->Play(*wave, path);
}

}  // namespace karvel
