/*
 * Tests TWaveFile on wave files built in memory and on real paths. Two tables drive Parse: one of
 * files it must accept, with the format and frame count expected, and one of files it must refuse
 * with a reason. The last test goes through Load, where the kind and size of the file on disk
 * matter as well as its bytes.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SoundTestFiles.h"
#include "platform/TWaveFile.h"

using namespace karvel;
using namespace sound_test;

namespace {

struct GoodCase {
    const char* name;
    QByteArray file;
    int rate, channels, bits;
    std::int64_t frames;
};

// Takes ints because byte values above 0x7F would be narrowing errors in a braced list of signed
// chars.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out += char(v);
    return out;
}

}  // namespace

TEST(WaveFile, ReadsPlainPcmWhateverElseTheFileHolds) {
    // Four little-endian samples, so two stereo frames: 34 12 is 0x1234, FE FF is -2, 00 80 is
    // -32768 and FF 7F is 32767, the last two being the ends of the 16-bit range.
    const QByteArray stereo16 = Bytes({0x34, 0x12, 0xFE, 0xFF, 0x00, 0x80, 0xFF, 0x7F});
    // Frames are whole ones: 7 bytes of 16-bit stereo, at 4 bytes a frame, count as 1. The
    // three-byte LIST body is followed by a padding byte, which a reader must step over to find
    // the format chunk.
    const GoodCase cases[] = {
        {"8-bit mono", Wave({1, 1, 8000, 8}, QByteArray(10, '\x80')), 8000, 1, 8, 10},
        {"16-bit stereo", Wave({1, 2, 44100, 16}, stereo16), 44100, 2, 16, 2},
        {"an odd rate", Wave({1, 1, 12345, 16}, QByteArray(4, '\0')), 12345, 1, 16, 2},
        {"no samples at all", Wave({1, 2, 22050, 16}, QByteArray()), 22050, 2, 16, 0},
        {"a partial frame at the end", Wave({1, 2, 8000, 16}, QByteArray(7, '\0')), 8000, 2, 16, 1},
        {"an odd-sized chunk padded before the format",
         Riff(Chunk("LIST", "abc") + FmtChunk({1, 1, 8000, 8}) + Chunk("data", QByteArray(3, '\x80'))), 8000, 1, 8, 3},
        {"data before the format, chunks after it",
         Riff(Chunk("data", QByteArray(4, '\x80')) + FmtChunk({1, 2, 11025, 8}) + Chunk("cue ", "xy")), 11025, 2, 8, 2},
        {"a longer format chunk", Riff(FmtChunk({1, 1, 8000, 8, -1, 2}) + Chunk("data", "ab")), 8000, 1, 8, 2},
        {"a RIFF size of zero", Riff(FmtChunk({1, 1, 8000, 8}) + Chunk("data", "ab"), 0), 8000, 1, 8, 2},
        {"a RIFF size past the end", Riff(FmtChunk({1, 1, 8000, 8}) + Chunk("data", "ab"), 1 << 30), 8000, 1, 8, 2},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        const std::optional<TWaveFile> wave = TWaveFile::Parse(c.file, &reason);
        ASSERT_TRUE(wave) << reason.toStdString();
        EXPECT_EQ(wave->SampleRate(), c.rate);
        EXPECT_EQ(wave->Channels(), c.channels);
        EXPECT_EQ(wave->BitsPerSample(), c.bits);
        EXPECT_EQ(wave->FrameCount(), c.frames);
        // The samples must be cut to whole frames too: the partial frame case keeps 4 of its 7
        // bytes.
        EXPECT_EQ(wave->Samples().size(), c.frames * wave->BytesPerFrame());
    }

    // 16-bit samples come out as numbers, whatever the host's byte order.
    const TWaveFile wave = *TWaveFile::Parse(Wave({1, 2, 44100, 16}, stereo16));
    const auto* samples = reinterpret_cast<const std::int16_t*>(wave.Samples().constData());
    EXPECT_EQ(samples[0], 0x1234);
    EXPECT_EQ(samples[1], -2);
    EXPECT_EQ(samples[2], -32768);
    EXPECT_EQ(samples[3], 32767);
}

TEST(WaveFile, RefusesDamagedAndUnsupportedFiles) {
    const QByteArray fmt = FmtChunk({1, 1, 8000, 8});
    const QByteArray data = Chunk("data", "abcd");
    QByteArray truncatedData = Riff(fmt + data);
    // The chunk still announces 4 bytes of samples, but only 2 are left.
    truncatedData.chop(2);
    QByteArray hugeChunk = Riff(fmt);
    hugeChunk += "data";
    // The largest size the field can hold, with 4 bytes behind it. Adding even the 8 bytes of a
    // chunk header to it in 32 bits would wrap round to 7 and seem to fit.
    Put32(hugeChunk, 0xFFFFFFFFu);
    hugeChunk += "abcd";
    QByteArray truncatedFmt = Riff(fmt);
    // Leaves 10 of the 16 bytes that the format chunk announces.
    truncatedFmt.chop(6);

    // Each file should be wrong in the way its name says. The AVI header needs its length given,
    // since the literal holds zero bytes. The short format chunk skips the 8-byte chunk header and
    // keeps 14 of the 16 body bytes. With no channels the frame size would work out as 0, so 1 is
    // forced; for the mismatch 2 is forced where 2 channels of 16 bits need 4. In the last case
    // the samples alone fill the limit and the headers go past it.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", QByteArray("garbage that is long enough")},
        {"RIFF but not WAVE", QByteArray("RIFF\x04\0\0\0AVI ", 12)},
        {"the header alone", Riff(QByteArray())},
        {"no format chunk", Riff(data)},
        {"no data chunk", Riff(fmt)},
        {"a format chunk too short", Riff(Chunk("fmt ", fmt.mid(8, 14)) + data)},
        {"a format chunk cut off", truncatedFmt},
        {"a data chunk cut off", truncatedData},
        {"a chunk size near 4 GiB", hugeChunk},
        {"floating point", Wave({3, 1, 8000, 32}, "abcd")},
        {"extensible", Riff(FmtChunk({0xFFFE, 1, 8000, 16, -1, 24}) + data)},
        {"ADPCM", Wave({2, 1, 8000, 4, 256}, "abcd")},
        {"24-bit", Wave({1, 1, 8000, 24}, "abc")},
        {"32-bit integer", Wave({1, 1, 8000, 32}, "abcd")},
        {"no channels", Wave({1, 0, 8000, 8, 1}, "abcd")},
        {"three channels", Wave({1, 3, 8000, 8}, "abc")},
        {"a rate of zero", Wave({1, 1, 0, 8}, "abcd")},
        {"an absurd rate", Wave({1, 1, 0x7FFFFFFF, 8}, "abcd")},
        {"a frame size that does not match", Wave({1, 2, 8000, 16, 2}, "abcd")},
        {"a frame size of zero", Wave({1, 1, 8000, 16, 0}, "abcd")},
        {"past the size limit", Wave({1, 1, 8000, 8}, QByteArray(TWaveFile::kMaxFileSize, '\x80'))},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        QString reason;
        EXPECT_FALSE(TWaveFile::Parse(file, &reason));
        // A refusal must also say why, though the wording is left open.
        EXPECT_FALSE(reason.isEmpty());
    }
}

// Load is tried on one good file first, so that the refusals below cannot come from a Load that
// refuses everything.
TEST(WaveFile, LoadsOnlyRegularFilesOfAPlayableSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("good.wav"), Wave({1, 1, 8000, 8}, "abcd"));
    const std::optional<TWaveFile> good = TWaveFile::Load(dir.filePath("good.wav"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Samples(), "abcd");

    // Measured, never read: a sparse file past the limit.
    QFile big(dir.filePath("big.wav"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(Wave({1, 1, 8000, 8}, "abcd"));
    // Stretches the small wave to one byte over the limit, the smallest size that must be refused,
    // without writing the bytes between.
    ASSERT_TRUE(big.resize(TWaveFile::kMaxFileSize + 1));
    big.close();

    // A pipe with no writer would block a plain open for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.wav")).constData(), 0600), 0);

    // The last path is the temporary folder itself, which exists but is not a regular file.
    for (const QString& path :
         {dir.filePath("big.wav"), dir.filePath("pipe.wav"), dir.filePath("missing.wav"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        QString reason;
        EXPECT_FALSE(TWaveFile::Load(path, &reason));
        EXPECT_FALSE(reason.isEmpty());
    }
}
