/*
 * Checks the generated sound folder in the build tree. Each cue's wave header is read at fixed
 * offsets, then one pass over its samples takes separate peaks for the closing fifth of a second
 * and for what comes before. The test is skipped when versnd.cfg is absent, so a build folder
 * without the package does not fail, while a package lacking a cue does. The version text and the
 * preview picture are checked last.
 */
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdint>
#include <gtest/gtest.h>

#include "platform/LittleEndianReader.h"

using namespace karvel;

// The sound folder this build synthesised: every cue the game plays, as a wave the player takes,
// short, and ending in silence that the player may cut.
TEST(StandardSoundPackage, HoldsEveryCueAsShortPcmEndingInSilence) {
    const QString dir = QStringLiteral(KARVEL_BUILD_DIR "/assets/standard-sound/");
    if (!QFileInfo(dir + "versnd.cfg").isFile())
        GTEST_SKIP() << "standard sound package not built in this build folder";
    const char* cues[] = {"seted.wav", "setalll.wav", "setallr.wav", "emptyl.wav", "emptyr.wav", "minel.wav",
                          "miner.wav", "mineset.wav", "hitl.wav",    "hitr.wav",   "killl.wav",  "killr.wav",
                          "win.wav",   "lose.wav",    "error.wav",   "info.wav"};
    for (const char* cue : cues) {
        SCOPED_TRACE(cue);
        QFile file(dir + cue);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const LittleEndianReader in(data);
        // The offsets below fit a wave whose fmt chunk is 16 bytes long, which puts the data tag
        // at 36 and the first sample at 44.
        ASSERT_TRUE(in.Holds(0, 44));
        EXPECT_TRUE(in.TagAt(0, "RIFF") && in.TagAt(8, "WAVE") && in.TagAt(12, "fmt ") && in.TagAt(36, "data"));
        EXPECT_EQ(in.U16(20), 1);  // PCM
        EXPECT_EQ(in.U16(34), 16);
        const int channels = in.U16(22);
        const std::int64_t rate = in.U32(24);
        const std::int64_t bytes = in.U32(40);
        ASSERT_TRUE(in.Holds(44, bytes));
        const std::int64_t frames = bytes / (2 * channels);
        EXPECT_LT(frames, 2 * rate) << "longer than 2 s";
        EXPECT_GT(frames, rate / 4);
        // The last 0.2 s is silent and something before it is not.
        const std::int64_t quietFrom = frames - rate / 5;
        int loudest = 0, tail = 0;
        for (std::int64_t i = 0; i < frames * channels; ++i) {
            const int v = std::abs(static_cast<std::int16_t>(in.U16(44 + 2 * i)));
            // i counts samples over all channels, so dividing by channels gives the frame. With
            // 11025 frames at 22050 Hz, quietFrom is 6615, and frames from there on count towards
            // tail.
            int& peak = i / channels >= quietFrom ? tail : loudest;
            peak = std::max(peak, v);
        }
        EXPECT_EQ(tail, 0);
        EXPECT_GT(loudest, 8000);
    }

    QFile version(dir + "versnd.cfg");
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    EXPECT_EQ(version.readAll().trimmed(), QByteArray("soundversion=10"));
    QImageReader preview(dir + "aboutsnd.jpg");
    EXPECT_EQ(preview.format(), QByteArray("jpeg"));
    EXPECT_FALSE(preview.read().isNull());
}
