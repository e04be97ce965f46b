#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "presentation/TSoundPlayer.h"

class QAudioSink;

namespace karvel {

// The game's own back-end: the cue is read whole by TWaveFile and played from memory through a
// QAudioSink in the file's own format, one sink per cue. A new cue stops the sink that plays and
// takes a fresh one. No audio device, or one that refuses the format, means silence. QSoundEffect is
// not used: its sample cache loads on a thread of its own that can deadlock at exit without a server.
class TQtSoundBackEnd : public TSoundBackEnd {
public:
    TQtSoundBackEnd();
    ~TQtSoundBackEnd() override;
    TQtSoundBackEnd(const TQtSoundBackEnd&) = delete;
    TQtSoundBackEnd& operator=(const TQtSoundBackEnd&) = delete;

    void Play(const QString& path) override;
    void Stop() override;
    void Beep() override;

    // Whether a sink was opened for the last cue (false without a device or for an empty wave).
    bool IsSounding() const { return !sink_.isNull(); }

private:
    QPointer<QAudioSink> sink_;
    QObject guard_;  // the context of timers that must die with this back-end
};

}  // namespace karvel
