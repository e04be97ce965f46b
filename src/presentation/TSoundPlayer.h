#pragma once

#include <QString>
#include <memory>

namespace karvel {

class TWaveFile;

// Where a cue is played. The game's own is TPulseSoundBackEnd; tests record.
class TSoundBackEnd {
public:
    virtual ~TSoundBackEnd() = default;
    // Starts the wave at once, replacing whatever plays; returns without waiting. The wave is the
    // one the player read and checked, so the file is read once; `path` says where it came from.
    virtual void Play(const TWaveFile& wave, const QString& path) = 0;
    virtual void Stop() = 0;
    // The desktop's default sound, for a cue whose file is missing or unreadable.
    virtual void Beep() = 0;
};

// The sixteen sound cues of the sound package: one at a time, a new cue replacing the one that
// plays; the file is looked up in the package folder at the moment of playing.
class TSoundPlayer {
public:
    static constexpr int kCueCount = 16;
    // The cue's file name; empty for a number outside 0..15.
    static QString CueFile(int cue);

    // Without a back-end, TPulseSoundBackEnd.
    explicit TSoundPlayer(std::unique_ptr<TSoundBackEnd> backEnd = nullptr);
    ~TSoundPlayer();

    void SetFolder(const QString& packageDir) { folder_ = packageDir; }
    const QString& Folder() const { return folder_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // Nothing when sound is off or the cue is unknown; the default sound when the file is missing
    // or is not a wave file TWaveFile can play.
    void PlaySoundCue(int cue);
    // The same for a file name below the package folder, with the switch given.
    void PlaySoundFile(const QString& name, bool enabled);

private:
    std::unique_ptr<TSoundBackEnd> backEnd_;
    QString folder_;
    bool enabled_ = true;
};

}  // namespace karvel
