#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace karvel {

// A RIFF/WAVE file of plain PCM (8-bit unsigned or 16-bit signed, mono or stereo), read whole into
// memory. Nothing in the file is trusted: every chunk size is checked against the bytes that are
// really there, and anything else (compressed, 24-bit, damaged, too big) is refused with a reason.
class TWaveFile {
public:
    // Cue files are short; a bigger file is refused before it is read.
    static constexpr std::int64_t kMaxFileSize = 16 * 1024 * 1024;

    static std::optional<TWaveFile> Parse(const QByteArray& data, QString* reason = nullptr);
    // Only a regular file is opened, so a pipe or a device named like a cue cannot stall the caller.
    static std::optional<TWaveFile> Load(const QString& path, QString* reason = nullptr);

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    int BitsPerSample() const { return bitsPerSample_; }
    int BytesPerFrame() const { return channels_ * bitsPerSample_ / 8; }
    // Whole frames only, 16-bit samples in the host's byte order.
    const QByteArray& Samples() const { return samples_; }
    std::int64_t FrameCount() const { return samples_.size() / BytesPerFrame(); }

private:
    TWaveFile() = default;

    int sampleRate_ = 0;
    int channels_ = 0;
    int bitsPerSample_ = 0;
    QByteArray samples_;
};

}  // namespace karvel
