#include "presentation/TPulseSoundBackEnd.h"

#include <QApplication>
#include <algorithm>
#include <optional>

#include "platform/TPulseLibrary.h"
#include "platform/TWaveFile.h"

namespace karvel {

// Touched only with the loop's lock held: by the game's thread inside a lock, or by the loop thread
// inside a callback (which the library runs with the lock held).
struct TPulseSoundBackEnd::TCue {
    TPulseSoundBackEnd* owner = nullptr;
    pa_stream* stream = nullptr;
    QByteArray samples;
    qsizetype written = 0;
    pa_operation* drain = nullptr;
};

namespace {

// Lock scope over the loop; never used inside a callback, which holds the lock already.
class TLoopLock {
public:
    TLoopLock(const TPulseLibrary& pa, pa_threaded_mainloop* loop) : pa_(pa), loop_(loop) {
        pa_.threaded_mainloop_lock(loop_);
    }
    ~TLoopLock() { pa_.threaded_mainloop_unlock(loop_); }
    TLoopLock(const TLoopLock&) = delete;
    TLoopLock& operator=(const TLoopLock&) = delete;

private:
    const TPulseLibrary& pa_;
    pa_threaded_mainloop* loop_;
};

bool Settled(int state) {
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(static_cast<pa_context_state_t>(state));
}

std::optional<pa_sample_spec> SpecOf(const TPulseLibrary& pa, const TWaveFile& wave) {
    pa_sample_spec spec;
    spec.format = wave.BitsPerSample() == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16NE;
    spec.rate = static_cast<uint32_t>(wave.SampleRate());
    spec.channels = static_cast<uint8_t>(wave.Channels());
    if (!pa.sample_spec_valid(&spec)) return std::nullopt;  // a rate the server cannot take
    return spec;
}

}  // namespace

// Releases a stream that is ours: no callback of ours is left on it, nothing it still has pending
// answers us, and the server drops whatever it still has to play.
void TPulseSoundBackEnd::ReleaseStream(TCue* cue) {
    pa_stream* stream = cue->stream;
    if (!stream) return;
    const TPulseLibrary& pa = *cue->owner->pa_;
    if (cue->drain) {
        pa.operation_cancel(cue->drain);
        pa.operation_unref(cue->drain);
        cue->drain = nullptr;
    }
    pa.stream_set_state_callback(stream, nullptr, nullptr);
    pa.stream_set_write_callback(stream, nullptr, nullptr);
    if (pa.stream_get_state(stream) == PA_STREAM_READY) {
        if (pa_operation* op = pa.stream_cork(stream, 1, nullptr, nullptr)) pa.operation_unref(op);
        if (pa_operation* op = pa.stream_flush(stream, nullptr, nullptr)) pa.operation_unref(op);
    }
    if (pa.stream_get_state(stream) == PA_STREAM_CREATING) {
        // The server has not answered yet and a stream cannot be withdrawn before it has: it is
        // withdrawn the moment it is ready. It gets no samples meanwhile, so it is never heard.
        // The orphan may outlive this back-end; the library's table it is handed never goes.
        pa.stream_set_state_callback(stream, OnOrphanState, const_cast<TPulseLibrary*>(&pa));
    } else if (pa.stream_get_state(stream) == PA_STREAM_READY) {
        pa.stream_disconnect(stream);
    }
    pa.stream_unref(stream);  // the library keeps an orphan until its answer has come
    cue->stream = nullptr;
}

void TPulseSoundBackEnd::CloseCueLocked() {
    TCue* cue = cue_;
    if (!cue) return;
    cue_ = nullptr;
    ReleaseStream(cue);
    delete cue;
}

void TPulseSoundBackEnd::OnOrphanState(pa_stream* stream, void* library) {
    const auto& pa = *static_cast<const TPulseLibrary*>(library);
    if (pa.stream_get_state(stream) == PA_STREAM_READY) pa.stream_disconnect(stream);
}

// A stream that fails (the server went away, or refused the format) is dropped; the next cue finds
// out whether the connection is still good.
void TPulseSoundBackEnd::OnStreamState(pa_stream* stream, void* userdata) {
    auto* cue = static_cast<TCue*>(userdata);
    if (!PA_STREAM_IS_GOOD(cue->owner->pa_->stream_get_state(stream)) && cue->owner->cue_ == cue)
        cue->owner->CloseCueLocked();
}

// Feeds the server what it asks for, straight from the samples in memory; once all is given, asks
// to be told when it has been played out, so that an idle game holds no stream open.
void TPulseSoundBackEnd::OnWritable(pa_stream* stream, size_t bytes, void* userdata) {
    auto* cue = static_cast<TCue*>(userdata);
    const TPulseLibrary& pa = *cue->owner->pa_;
    const auto left = static_cast<size_t>(cue->samples.size() - cue->written);
    const size_t chunk = std::min(bytes, left);
    if (chunk > 0) {
        if (pa.stream_write(stream, cue->samples.constData() + cue->written, chunk, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            if (cue->owner->cue_ == cue) cue->owner->CloseCueLocked();
            return;
        }
        cue->written += static_cast<qsizetype>(chunk);
    }
    if (cue->written == cue->samples.size() && !cue->drain) cue->drain = pa.stream_drain(stream, OnDrained, cue);
}

void TPulseSoundBackEnd::OnDrained(pa_stream*, int, void* userdata) {
    auto* cue = static_cast<TCue*>(userdata);
    // The library still holds this operation while it calls us: ours is dropped, not cancelled.
    cue->owner->pa_->operation_unref(cue->drain);
    cue->drain = nullptr;
    if (cue->owner->cue_ == cue) cue->owner->CloseCueLocked();
}

TPulseSoundBackEnd::TPulseSoundBackEnd() : TPulseSoundBackEnd(TPulseLibrary::kName) {}

TPulseSoundBackEnd::TPulseSoundBackEnd(std::string libraryName) : libraryName_(std::move(libraryName)) {}

TPulseSoundBackEnd::~TPulseSoundBackEnd() { Disconnect(); }

void TPulseSoundBackEnd::OnContextState(pa_context* context, void* self) {
    auto* backEnd = static_cast<TPulseSoundBackEnd*>(self);
    {
        std::lock_guard<std::mutex> hold(backEnd->stateMutex_);
        backEnd->state_ = backEnd->pa_->context_get_state(context);
    }
    backEnd->stateChanged_.notify_all();
}

bool TPulseSoundBackEnd::IsConnected() const {
    std::lock_guard<std::mutex> hold(stateMutex_);
    return context_ && state_ == PA_CONTEXT_READY;
}

bool TPulseSoundBackEnd::IsSounding() const {
    if (!loop_) return false;
    TLoopLock lock(*pa_, loop_);
    return cue_ != nullptr;
}

bool TPulseSoundBackEnd::EnsureConnected() {
    if (loop_) {
        if (IsConnected()) return true;
        Disconnect();  // the server went away: start again later
    }
    const auto now = std::chrono::steady_clock::now();
    if (lastAttemptWaitedOut_ && now - lastAttempt_ < kRetryInterval) return false;
    lastAttempt_ = now;
    lastAttemptWaitedOut_ = false;

    const TPulseLibrary& pa = *pa_;
    loop_ = pa.threaded_mainloop_new();
    if (!loop_) return false;
    pa_proplist* props = pa.proplist_new();
    pa.proplist_sets(props, PA_PROP_APPLICATION_NAME, "Karvel");
    pa.proplist_sets(props, PA_PROP_MEDIA_ROLE, "event");
    context_ = pa.context_new_with_proplist(pa.threaded_mainloop_get_api(loop_), "Karvel", props);
    pa.proplist_free(props);
    if (!context_) {
        Disconnect();
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(stateMutex_);
        state_ = PA_CONTEXT_UNCONNECTED;
    }
    pa.context_set_state_callback(context_, &TPulseSoundBackEnd::OnContextState, this);
    // No thread runs the loop yet, so no lock is needed to connect. Never start a server of our own.
    if (pa.context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa.threaded_mainloop_start(loop_) < 0) {
        Disconnect();
        return false;
    }
    bool ready = false;
    {
        std::unique_lock<std::mutex> hold(stateMutex_);
        lastAttemptWaitedOut_ = !stateChanged_.wait_for(hold, kConnectWait, [this] { return Settled(state_); });
        ready = state_ == PA_CONTEXT_READY;
    }
    if (!ready) Disconnect();
    return ready;
}

void TPulseSoundBackEnd::Disconnect() {
    if (!loop_) return;
    const TPulseLibrary& pa = *pa_;
    if (context_) {
        TLoopLock lock(pa, loop_);
        CloseCueLocked();
        pa.context_set_state_callback(context_, nullptr, nullptr);
        if (PA_CONTEXT_IS_GOOD(pa.context_get_state(context_))) pa.context_disconnect(context_);
        pa.context_unref(context_);
        context_ = nullptr;
    }
    // The loop thread is stopped without the lock (it takes the lock to see that it must stop).
    pa.threaded_mainloop_stop(loop_);
    pa.threaded_mainloop_free(loop_);
    loop_ = nullptr;
    std::lock_guard<std::mutex> hold(stateMutex_);
    state_ = PA_CONTEXT_UNCONNECTED;
}

void TPulseSoundBackEnd::Play(const TWaveFile& wave, const QString&) {
    Stop();
    if (wave.Samples().isEmpty()) return;
    if (!pa_) pa_ = TPulseLibrary::Shared(libraryName_);
    if (!pa_) return;  // no sound library on this system: silence, as without a server
    const std::optional<pa_sample_spec> spec = SpecOf(*pa_, wave);
    if (!spec || !EnsureConnected()) return;

    const TPulseLibrary& pa = *pa_;
    TLoopLock lock(pa, loop_);
    auto cue = std::make_unique<TCue>();
    cue->owner = this;
    cue->samples = wave.Samples();
    cue->stream = pa.stream_new(context_, "cue", &*spec, nullptr);
    if (!cue->stream) return;
    pa.stream_set_state_callback(cue->stream, OnStreamState, cue.get());
    pa.stream_set_write_callback(cue->stream, OnWritable, cue.get());
    if (pa.stream_connect_playback(cue->stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        ReleaseStream(cue.get());
        return;
    }
    cue_ = cue.release();
}

void TPulseSoundBackEnd::Stop() {
    if (!loop_) return;
    TLoopLock lock(*pa_, loop_);
    CloseCueLocked();
}

void TPulseSoundBackEnd::Beep() { QApplication::beep(); }

}  // namespace karvel
