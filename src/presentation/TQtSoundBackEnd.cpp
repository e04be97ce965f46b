#include "presentation/TQtSoundBackEnd.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include "platform/TWaveFile.h"

namespace karvel {

namespace {
QAudioFormat FormatOf(const TWaveFile& wave) {
    QAudioFormat format;
    format.setSampleRate(wave.SampleRate());
    format.setChannelCount(wave.Channels());
    format.setSampleFormat(wave.BitsPerSample() == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

using Clock = std::chrono::steady_clock;

// Qt 6.4 tears its PulseAudio connection down at exit without holding the connection's lock, and it
// crashes when the server is still answering for a stream just closed. The answers come within
// milliseconds, so the process waits out the rest of this after the last close before its exit
// handlers run; a game closed long after its last cue does not wait at all.
constexpr auto kSettleTime = std::chrono::milliseconds(300);
std::atomic<Clock::rep> lastClose{0};
std::atomic<bool> settleRegistered{false};

void SettleBeforeExit() {
    const auto due = Clock::time_point(Clock::duration(lastClose.load())) + kSettleTime;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
    if (left.count() > 0) QThread::msleep(static_cast<unsigned long>(std::min(left, kSettleTime).count()));
}

void NoteSinkOpened() {
    // Registered after the audio library's own finalisers, so it runs before them.
    if (!settleRegistered.exchange(true)) std::atexit(SettleBeforeExit);
}

// A stopped sink is deleted later, not here: the Qt audio sink's destructor runs the event loop,
// and a cue played from within that would find this back-end half-way through replacing its sink.
void Retire(QAudioSink* sink) {
    if (!sink) return;
    sink->disconnect();  // no word from it reaches a back-end that may be gone by then
    if (sink->state() != QAudio::StoppedState) lastClose = Clock::now().time_since_epoch().count();
    sink->stop();
    if (QCoreApplication::instance()) sink->deleteLater();
    else delete sink;
}
}  // namespace

TQtSoundBackEnd::TQtSoundBackEnd() = default;

TQtSoundBackEnd::~TQtSoundBackEnd() { Retire(sink_.data()); }

void TQtSoundBackEnd::Play(const QString& path) {
    Stop();
    const std::optional<TWaveFile> wave = TWaveFile::Load(path);
    if (!wave) {
        // The file changed since the player looked at it.
        Beep();
        return;
    }
    if (wave->Samples().isEmpty()) return;

    // Asked at every cue: cheap, and a device plugged in meanwhile is used. Without a sound server
    // Qt answers a null device at once.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = FormatOf(*wave);
    if (device.isNull() || !device.isFormatSupported(format)) return;

    NoteSinkOpened();
    auto* sink = new QAudioSink(device, format);
    auto* buffer = new QBuffer(sink);  // the samples live as long as the sink that reads them
    buffer->setData(wave->Samples());
    buffer->open(QIODevice::ReadOnly);
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        Retire(sink);
        return;
    }
    // A sink that fails later (the server went away) is dropped, so the next cue starts clean.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [this, sink](QAudio::State) {
        const QAudio::Error error = sink->error();
        if (error == QAudio::NoError || error == QAudio::UnderrunError) return;
        if (sink_ == sink) sink_.clear();
        Retire(sink);
    });
    // Closed once it has surely been heard (the server buffers up to a second or two), so that an
    // idle game holds no stream open and has none to close at exit.
    const qint64 heardMs = wave->FrameCount() * 1000 / wave->SampleRate() + 2500;
    QTimer::singleShot(std::chrono::milliseconds(heardMs), &guard_, [this, heard = QPointer<QAudioSink>(sink)] {
        if (heard && sink_ == heard) Stop();
    });
    sink_ = sink;
}

void TQtSoundBackEnd::Stop() {
    QAudioSink* sink = sink_.data();
    sink_.clear();
    Retire(sink);
}

void TQtSoundBackEnd::Beep() { QApplication::beep(); }

}  // namespace karvel
