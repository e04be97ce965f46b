#include "platform/TWaveFile.h"

#include <QFile>
#include <QtEndian>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/LittleEndianReader.h"

namespace karvel {

namespace {
constexpr std::uint16_t kFormatPcm = 1;
// Far beyond any real device; it keeps a nonsense rate from reaching the audio system.
constexpr std::uint32_t kMaxSampleRate = 768000;

std::optional<TWaveFile> Refuse(QString* reason, const char* why) {
    if (reason) *reason = QString::fromLatin1(why);
    return std::nullopt;
}
}  // namespace

std::optional<TWaveFile> TWaveFile::Parse(const QByteArray& data, QString* reason) {
    if (data.size() > kMaxFileSize) return Refuse(reason, "the file is too big");
    const LittleEndianReader in(data);
    if (!in.TagAt(0, "RIFF") || !in.TagAt(8, "WAVE")) return Refuse(reason, "not a RIFF/WAVE file");

    // The RIFF size is often wrong in files that play elsewhere; the chunks are walked up to the real
    // end of the data instead, and each of them must lie inside it.
    std::int64_t fmtAt = -1, fmtSize = 0, dataAt = -1, dataSize = 0;
    std::int64_t pos = 12;
    while (in.Holds(pos, 8)) {
        const std::int64_t size = in.U32(pos + 4);
        const std::int64_t body = pos + 8;
        if (!in.Holds(body, size)) return Refuse(reason, "a chunk runs past the end of the file");
        if (in.TagAt(pos, "fmt ") && fmtAt < 0) {
            fmtAt = body;
            fmtSize = size;
        } else if (in.TagAt(pos, "data") && dataAt < 0) {
            dataAt = body;
            dataSize = size;
        }
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (fmtAt < 0) return Refuse(reason, "no format chunk");
    if (dataAt < 0) return Refuse(reason, "no data chunk");
    if (fmtSize < 16) return Refuse(reason, "the format chunk is too short");

    const std::uint16_t tag = in.U16(fmtAt);
    const std::uint16_t channels = in.U16(fmtAt + 2);
    const std::uint32_t rate = in.U32(fmtAt + 4);
    const std::uint16_t blockAlign = in.U16(fmtAt + 12);
    const std::uint16_t bits = in.U16(fmtAt + 14);
    if (tag != kFormatPcm) return Refuse(reason, "not plain PCM");
    if (channels != 1 && channels != 2) return Refuse(reason, "neither mono nor stereo");
    if (bits != 8 && bits != 16) return Refuse(reason, "neither 8 nor 16 bits a sample");
    if (rate == 0 || rate > kMaxSampleRate) return Refuse(reason, "an impossible sample rate");
    if (blockAlign != channels * bits / 8) return Refuse(reason, "the frame size does not match the format");

    TWaveFile wave;
    wave.sampleRate_ = static_cast<int>(rate);
    wave.channels_ = channels;
    wave.bitsPerSample_ = bits;
    // A trailing partial frame is dropped rather than played as noise.
    wave.samples_ = in.Slice(dataAt, dataSize - dataSize % blockAlign);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    if (bits == 16) {
        auto* p = reinterpret_cast<std::uint16_t*>(wave.samples_.data());
        for (qsizetype i = 0; i < wave.samples_.size() / 2; ++i) p[i] = qFromLittleEndian(p[i]);
    }
#endif
    return wave;
}

std::optional<TWaveFile> TWaveFile::Load(const QString& path, QString* reason) {
    // Opened without blocking and checked on the open descriptor: a pipe put in a file's place
    // between a check and the open must not stall the game.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Refuse(reason, "the file cannot be opened");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refuse(reason, "not a regular file");
    }
    if (st.st_size > kMaxFileSize) {
        ::close(fd);
        return Refuse(reason, "the file is too big");
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refuse(reason, "the file cannot be opened");
    }
    // One byte past the limit tells a file that grew since it was measured.
    return Parse(file.read(kMaxFileSize + 1), reason);
}

}  // namespace karvel
