#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "SoundTestFiles.h"
#include "presentation/TQtSoundBackEnd.h"
#include "presentation/TSoundPlayer.h"

using namespace karvel;
using namespace sound_test;

namespace {

struct Recorder : TSoundBackEnd {
    void Play(const QString& path) override { log.push_back("play " + QFileInfo(path).fileName()); }
    void Stop() override { log.push_back("stop"); }
    void Beep() override { log.push_back("beep"); }
    std::vector<QString> log;
};

class SoundPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        WriteFile(dir.filePath("hitl.wav"), Wave({1, 1, 8000, 8}, QByteArray()));
        WriteFile(dir.filePath("WIN.WAV"), Tone(50));
        WriteFile(dir.filePath("error.wav"), "garbage");
        WriteFile(dir.filePath("killl.wav"), Wave({1, 1, 8000, 24}, QByteArray(30, '\0')));
        QByteArray cut = Tone(50);
        cut.chop(10);
        WriteFile(dir.filePath("killr.wav"), cut);
        auto backEnd = std::make_unique<Recorder>();
        recorder = backEnd.get();
        player = std::make_unique<TSoundPlayer>(std::move(backEnd));
        player->SetFolder(dir.path());
    }

    QTemporaryDir dir;
    Recorder* recorder = nullptr;
    std::unique_ptr<TSoundPlayer> player;
};

}  // namespace

TEST_F(SoundPlayer, CuesPlayTheirFilesOrTheDefaultSound) {
    EXPECT_EQ(TSoundPlayer::CueFile(0), "seted.wav");
    EXPECT_EQ(TSoundPlayer::CueFile(15), "info.wav");
    player->PlaySoundCue(8);   // hitl.wav
    player->PlaySoundCue(12);  // win.wav, found without regard to case
    player->PlaySoundCue(9);   // hitr.wav is missing
    player->PlaySoundCue(14);  // error.wav is not a wave file
    player->PlaySoundCue(10);  // killl.wav is 24-bit
    player->PlaySoundCue(11);  // killr.wav is cut off inside its samples
    player->PlaySoundCue(16);  // no such cue
    player->PlaySoundCue(-1);
    EXPECT_EQ(recorder->log, (std::vector<QString>{"play hitl.wav", "play WIN.WAV", "stop", "beep", "stop", "beep",
                                                   "stop", "beep", "stop", "beep"}));
}

TEST_F(SoundPlayer, TheFileIsLookedUpWhenTheCuePlays) {
    player->PlaySoundCue(8);
    ASSERT_TRUE(QFile::remove(dir.filePath("hitl.wav")));
    player->PlaySoundCue(8);
    EXPECT_EQ(recorder->log, (std::vector<QString>{"play hitl.wav", "stop", "beep"}));
}

TEST_F(SoundPlayer, SoundOffTouchesNothing) {
    player->SetEnabled(false);
    player->PlaySoundCue(8);
    player->PlaySoundCue(9);
    player->PlaySoundFile("hitl.wav", true);  // the switch given wins
    EXPECT_EQ(recorder->log, std::vector<QString>{"play hitl.wav"});
    player->SetEnabled(true);
    player->PlaySoundCue(8);
    EXPECT_EQ(recorder->log.size(), 2u);
}

namespace {

class RealSoundBackEnd : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        WriteFile(dir.filePath("hitl.wav"), Tone(400));
        WriteFile(dir.filePath("win.wav"), Wave({1, 2, 44100, 8}, QByteArray(4410, '\x80')));
        WriteFile(dir.filePath("error.wav"), "garbage");
    }

    QTemporaryDir dir;
};

}  // namespace

// Without a sound server (as here and in CI) the back-end is made, plays and goes many times, stays
// silent, and the program still exits: a separate ctest runs this test alone under a time limit.
TEST_F(RealSoundBackEnd, StaysQuietWithoutASoundServer) {
    const bool noDevice = QMediaDevices::defaultAudioOutput().isNull();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto backEnd = std::make_unique<TQtSoundBackEnd>();
        TQtSoundBackEnd* real = backEnd.get();
        TSoundPlayer player(std::move(backEnd));
        player.SetFolder(dir.path());
        player.PlaySoundCue(8);
        if (noDevice) {
            EXPECT_FALSE(real->IsSounding());
        }
        player.PlaySoundCue(12);  // replaces the first
        player.PlaySoundCue(9);   // missing: the default sound
        player.PlaySoundCue(14);  // damaged: the default sound
        QCoreApplication::processEvents();
        EXPECT_FALSE(real->IsSounding());
    }
}

// To hear (or record) the real back-end: KARVEL_LISTEN_DIR=<a sound package folder> with a sound
// server running. Two cues, the second started KARVEL_LISTEN_GAP_MS (default 300) after the first.
TEST_F(RealSoundBackEnd, PlaysTwoCuesOneCuttingTheOtherWhenAsked) {
    const QString folder = qEnvironmentVariable("KARVEL_LISTEN_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "KARVEL_LISTEN_DIR is not set";
    if (QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "no audio device";
    const int gap =
        qEnvironmentVariableIsSet("KARVEL_LISTEN_GAP_MS") ? qEnvironmentVariableIntValue("KARVEL_LISTEN_GAP_MS") : 300;
    const QStringList cues = qEnvironmentVariable("KARVEL_LISTEN_CUES", "12,13").split(',');
    ASSERT_EQ(cues.size(), 2);

    auto backEnd = std::make_unique<TQtSoundBackEnd>();
    TQtSoundBackEnd* real = backEnd.get();
    TSoundPlayer player(std::move(backEnd));
    player.SetFolder(folder);
    auto runFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    QElapsedTimer clock;
    clock.start();
    player.PlaySoundCue(cues[0].toInt());
    const qint64 firstStarted = clock.elapsed();
    EXPECT_TRUE(real->IsSounding());
    runFor(gap);
    clock.restart();
    player.PlaySoundCue(cues[1].toInt());
    const qint64 secondStarted = clock.elapsed();
    EXPECT_TRUE(real->IsSounding());
    runFor(2500);
    std::printf("starting a cue took %lld ms and %lld ms\n", static_cast<long long>(firstStarted),
                static_cast<long long>(secondStarted));
}
