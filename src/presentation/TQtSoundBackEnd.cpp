#include "presentation/TQtSoundBackEnd.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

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

// A stopped sink is deleted later, not here: the Qt audio sink's destructor runs the event loop,
// and a cue played from within that would find this back-end half-way through replacing its sink.
void Retire(QAudioSink* sink) {
    if (!sink) return;
    sink->disconnect();  // no word from it reaches a back-end that may be gone by then
    sink->stop();
    if (QCoreApplication::instance())
        sink->deleteLater();
    else
        delete sink;
}
}  // namespace

TQtSoundBackEnd::TQtSoundBackEnd() = default;

TQtSoundBackEnd::~TQtSoundBackEnd() {
    Retire(sink_.data());
}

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
    sink_ = sink;
}

void TQtSoundBackEnd::Stop() {
    QAudioSink* sink = sink_.data();
    sink_.clear();
    Retire(sink);
}

void TQtSoundBackEnd::Beep() {
    QApplication::beep();
}

}  // namespace karvel
