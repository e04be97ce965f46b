/*
 * Records a PulseAudio monitor source on the library's own thread and works out when each sample
 * was due. Start connects, opens the stream and waits for the first samples; from then on OnRead
 * appends blocks and refines the estimate of when sample 0 was mixed, which TimeOf combines with
 * the sink's latency. The loop's lock guards the PulseAudio objects, mutex_ the recorded data;
 * where both are held, the loop's lock is taken first. Stop ends the recording but keeps the
 * samples readable.
 */
#include "MonitorRecorder.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <thread>

namespace sound_test {

namespace {
// The null sink and its monitor, as tests/sound/pulse-server.sh names them.
constexpr const char* kSink = "karvel";
constexpr const char* kMonitor = "karvel.monitor";
// Applies to each wait separately; Start has up to three of them in a row.
constexpr std::chrono::seconds kStartWait{10};

// Call with the loop's lock held; it is held again on return, whatever the result. The lock is
// released during the sleep, as the loop's thread needs it to run the callbacks that make done()
// true.
template <typename Done>
bool PollLocked(pa_threaded_mainloop* loop, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pa_threaded_mainloop_unlock(loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(loop);
    }
    return true;
}
}  // namespace

// The callbacks hold a bare pointer to this object, so the loop's thread must have ended before
// the members go.
MonitorRecorder::~MonitorRecorder() { Stop(); }

void MonitorRecorder::OnContextState(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->loop_, 0);
}

void MonitorRecorder::OnStreamState(pa_stream*, void* self) {
    pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->loop_, 0);
}

void MonitorRecorder::OnRead(pa_stream* stream, size_t, void* self) {
    auto* recorder = static_cast<MonitorRecorder*>(self);
    // Taken before the mutex, so that waiting for a reader does not make the block seem later.
    const auto arrived = Clock::now();
    std::lock_guard<std::mutex> hold(recorder->mutex_);
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        // Zero bytes means the buffer is empty, and then there is nothing to drop.
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) break;
        const size_t count = bytes / sizeof(std::int16_t);
        if (data) {
            const auto* samples = static_cast<const std::int16_t*>(data);
            recorder->samples_.insert(recorder->samples_.end(), samples, samples + count);
        } else {
            // Null data with a size is a hole. Filling it with zeros keeps a sample's index in
            // step with its time.
            recorder->samples_.insert(recorder->samples_.end(), count, 0);
            ++recorder->holes_;
        }
        pa_stream_drop(stream);
    }
    const auto recorded = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(recorder->samples_.size()) / kRate));
    // With 2205 samples (100 ms) recorded by 1000 ms, sample 0 falls at 900 ms. If 4410 are there
    // at 1105 ms, that gives 905 ms, and the earlier 900 stays.
    const Clock::time_point origin = arrived - recorded;
    if (!recorder->haveOrigin_ || origin < recorder->origin_) recorder->origin_ = origin;
    recorder->haveOrigin_ = true;
}

bool MonitorRecorder::Start(QString* error) {
    Stop();
    // Stop joins the loop's thread, so the loop's lock must be released before this is called.
    const auto fail = [&](const char* why) {
        if (error) *error = QString::fromLatin1(why);
        Stop();
        return false;
    };
    loop_ = pa_threaded_mainloop_new();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "karvel-test-monitor");
    pa_context_set_state_callback(context_, OnContextState, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0)
        return fail("cannot connect to the sound server");

    pa_threaded_mainloop_lock(loop_);
    const auto contextSettled = [this] {
        const pa_context_state_t s = pa_context_get_state(context_);
        return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
    };
    // The wait also ends when the connection has failed, hence the second look at the state.
    if (!PollLocked(loop_, contextSettled) || pa_context_get_state(context_) != PA_CONTEXT_READY) {
        pa_threaded_mainloop_unlock(loop_);
        return fail("the sound server does not answer");
    }
    const pa_sample_spec spec{PA_SAMPLE_S16NE, kRate, 1};
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    // For 10 ms at 22050 Hz this is 220 whole samples, 440 bytes. With PA_STREAM_ADJUST_LATENCY
    // the server fits the device's latency to this size.
    attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(
        static_cast<pa_usec_t>(std::chrono::duration_cast<std::chrono::microseconds>(kBlock).count()), &spec));
    stream_ = pa_stream_new(context_, "monitor", &spec, nullptr);
    pa_stream_set_state_callback(stream_, OnStreamState, this);
    pa_stream_set_read_callback(stream_, OnRead, this);
    if (pa_stream_connect_record(stream_, kMonitor, &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
        pa_threaded_mainloop_unlock(loop_);
        return fail("cannot record the sink's monitor");
    }
    // A failed stream ends the wait too; the state check after it tells the two apart.
    const auto flowing = [this] {
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) return true;
        std::lock_guard<std::mutex> hold(mutex_);
        return !samples_.empty();
    };
    const bool ok = PollLocked(loop_, flowing) && pa_stream_get_state(stream_) == PA_STREAM_READY;
    const bool known = ok && ReadMixAhead();
    pa_threaded_mainloop_unlock(loop_);
    if (!ok) return fail("the sink's monitor gives no samples");
    if (!known) return fail("the sink does not tell its latency");
    return true;
}

// With the loop's lock held. Once the monitor records, the sink's latency is the one it asked for.
bool MonitorRecorder::ReadMixAhead() {
    // Lives on this stack frame, so a query that times out must be cancelled before returning, or
    // its callback would write to a dead frame.
    struct Query {
        MonitorRecorder* recorder;
        bool done = false;
        pa_usec_t latency = 0;
    } query{this};
    auto onInfo = [](pa_context*, const pa_sink_info* info, int eol, void* data) {
        auto* q = static_cast<Query*>(data);
        if (info) q->latency = info->configured_latency;
        // Also set on an error, where eol is negative; the latency then stays 0 and the result is
        // false.
        if (eol) q->done = true;
        pa_threaded_mainloop_signal(q->recorder->loop_, 0);
    };
    pa_operation* op = pa_context_get_sink_info_by_name(context_, kSink, onInfo, &query);
    if (!op) return false;
    const bool answered = PollLocked(loop_, [&] { return query.done; });
    if (!answered) pa_operation_cancel(op);
    pa_operation_unref(op);
    if (!answered || query.latency == 0) return false;
    mixAhead_ = std::chrono::microseconds(query.latency);
    return true;
}

void MonitorRecorder::Stop() {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    if (stream_) {
        // Callbacks are removed first, so that none runs for this object during the teardown.
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        if (pa_stream_get_state(stream_) == PA_STREAM_READY) pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    // Stopping waits for the loop's thread, which needs this lock to finish.
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

// Returns a copy, as the loop's thread may go on appending.
std::vector<std::int16_t> MonitorRecorder::Samples() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return samples_;
}

int MonitorRecorder::Holes() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return holes_;
}

// Use it once Start has succeeded. With a latency of 40 ms, sample 11025 is due 540 ms after
// origin_. A later block can still move origin_ back, so final times are best read after
// recording.
MonitorRecorder::Clock::time_point MonitorRecorder::TimeOf(std::int64_t index) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return origin_ + mixAhead_ +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(index) / kRate));
}

}  // namespace sound_test
