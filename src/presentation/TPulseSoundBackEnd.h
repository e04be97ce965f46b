#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "presentation/TSoundPlayer.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace karvel {

class TPulseLibrary;

// The game's own back-end, on the PulseAudio client library (a PipeWire desktop answers the same
// protocol), which TPulseLibrary loads at the first cue that has something to play; a system
// without that library is silent, as one without a server. The cue comes read and checked by
// TWaveFile and is fed from memory to one playback stream in the file's own format; a new cue or
// Stop() drops that stream at once. The back-end owns its event loop thread, its connection and its
// stream, and its destructor ends all three, so nothing of the sound library runs or is torn down
// behind its back at exit.
//
// Connecting never waits longer than kConnectWait; no server (or a slow one) means silence. A server
// that refuses at once (none is running, or it has just gone away) is tried again at the next cue,
// so cues play again as soon as it is back; one that kept the game waiting the whole kConnectWait is
// tried again at most every kRetryInterval.
class TPulseSoundBackEnd : public TSoundBackEnd {
public:
    static constexpr std::chrono::milliseconds kConnectWait{200};
    static constexpr std::chrono::seconds kRetryInterval{5};

    TPulseSoundBackEnd();
    // With the client library of that file name in place of the system's.
    explicit TPulseSoundBackEnd(std::string libraryName);
    ~TPulseSoundBackEnd() override;
    TPulseSoundBackEnd(const TPulseSoundBackEnd&) = delete;
    TPulseSoundBackEnd& operator=(const TPulseSoundBackEnd&) = delete;

    void Play(const TWaveFile& wave, const QString& path) override;
    void Stop() override;
    void Beep() override;

    // Whether the stream of the last cue is still open (it closes once the cue has been played out).
    bool IsSounding() const;
    // Whether a server connection is up.
    bool IsConnected() const;

private:
    struct TCue;  // one stream and the samples it plays; lives while the stream is ours

    bool EnsureConnected();
    void Disconnect();
    // With the loop's lock held (or from one of the library's callbacks, which hold it already).
    void CloseCueLocked();
    static void ReleaseStream(TCue* cue);

    // The library's callbacks run on the loop thread with the lock held: they never take it.
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* cue);
    static void OnWritable(pa_stream* stream, size_t bytes, void* cue);
    static void OnDrained(pa_stream* stream, int success, void* cue);
    static void OnOrphanState(pa_stream* stream, void* library);

    std::string libraryName_;
    const TPulseLibrary* pa_ = nullptr;  // loaded at the first cue; set whenever loop_ is
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    TCue* cue_ = nullptr;  // guarded by the loop's lock
    std::chrono::steady_clock::time_point lastAttempt_{};
    bool lastAttemptWaitedOut_ = false;

    // The connection's state as the loop thread last saw it; waited on without the loop's lock, so
    // its callback never waits for a thread that holds that lock.
    mutable std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    int state_ = 0;  // a pa_context_state_t
};

}  // namespace karvel
