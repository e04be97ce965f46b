#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace sound_test {

// Records the monitor of the test server's null sink: what the sink mixes, sample for sample, in
// the sink's own format (16-bit mono at kRate, so nothing is resampled) and in small blocks, each
// stamped with the moment it arrived. The recording runs on a connection and a thread of its own.
//
// The monitor asks the sink for a low, fixed latency (kBlock): the sink then mixes that far ahead
// of the clock and no further. Left at the library's default the sink mixes up to two seconds
// ahead, and every time read from such a recording is off by about as much.
class MonitorRecorder {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 22050;
    static constexpr std::chrono::milliseconds kBlock{10};

    MonitorRecorder() = default;
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Connects to the server PULSE_SERVER names and waits until samples flow; false with a reason.
    bool Start(QString* error);
    void Stop();

    // The samples so far. A block the server had to leave out is recorded as silence and counted.
    std::vector<std::int16_t> Samples() const;
    int Holes() const;

    // When sample `index` is due at the sink's output. The sink mixes up to its latency ahead of
    // that and hands the block to its monitor at once; so the block that arrived earliest for its
    // length, less that length and plus the latency, fixes sample 0 (a late block only arrives
    // later; none arrives before it was mixed). Sound that reaches the sink between two blocks is
    // mixed at the start of the next, that is just in time.
    Clock::time_point TimeOf(std::int64_t index) const;
    // How far ahead of its output the sink mixes (its configured latency).
    Clock::duration MixAhead() const { return mixAhead_; }

private:
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnRead(pa_stream* stream, size_t bytes, void* self);
    bool ReadMixAhead();

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    Clock::duration mixAhead_{};

    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    int holes_ = 0;
    bool haveOrigin_ = false;
    Clock::time_point origin_{};  // the time of sample 0
};

}  // namespace sound_test
