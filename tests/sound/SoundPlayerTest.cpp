#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "PulseProbe.h"
#include "SoundTestFiles.h"
#include "TestSoundServer.h"
#include "platform/TWaveFile.h"
#include "presentation/TPulseSoundBackEnd.h"
#include "presentation/TSoundPlayer.h"

using namespace karvel;
using namespace sound_test;

namespace {

struct Recorder : TSoundBackEnd {
    void Play(const TWaveFile& wave, const QString& path) override {
        log.push_back("play " + QFileInfo(path).fileName());
        samples.push_back(wave.Samples());
    }
    void Stop() override { log.push_back("stop"); }
    void Beep() override { log.push_back("beep"); }
    std::vector<QString> log;
    std::vector<QByteArray> samples;  // what each Play was handed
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
    // The back-end gets the samples the player checked, not a path to read again.
    ASSERT_EQ(recorder->samples.size(), 2u);
    EXPECT_TRUE(recorder->samples[0].isEmpty());
    EXPECT_EQ(recorder->samples[1], TWaveFile::Parse(Tone(50))->Samples());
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

    // Runs the event loop until the condition holds; false if it never does.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 10000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    QTemporaryDir dir;
};

// Points the sound library at the server given while it lives.
class TServerAt {
public:
    explicit TServerAt(const QByteArray& address)
        : had_(qEnvironmentVariableIsSet("PULSE_SERVER")), old_(qgetenv("PULSE_SERVER")) {
        qputenv("PULSE_SERVER", address);
    }
    ~TServerAt() {
        if (had_) qputenv("PULSE_SERVER", old_);
        else qunsetenv("PULSE_SERVER");
    }

private:
    bool had_;
    QByteArray old_;
};

}  // namespace

// Without a sound server (a desktop without sound) the back-end is made, plays and goes many
// times, stays silent, and the program still exits: a separate ctest runs this test alone under a
// time limit.
TEST_F(RealSoundBackEnd, StaysQuietWithoutASoundServer) {
    TServerAt noServer("unix:/nonexistent/karvel-test/native");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto backEnd = std::make_unique<TPulseSoundBackEnd>();
        TPulseSoundBackEnd* real = backEnd.get();
        TSoundPlayer player(std::move(backEnd));
        player.SetFolder(dir.path());
        player.PlaySoundCue(8);
        EXPECT_FALSE(real->IsConnected());
        EXPECT_FALSE(real->IsSounding());
        player.PlaySoundCue(12);  // replaces the first
        player.PlaySoundCue(9);   // missing: the default sound
        player.PlaySoundCue(14);  // damaged: the default sound
        EXPECT_FALSE(real->IsSounding());
    }
}

// A server that takes the connection and never answers holds one cue up for the connection wait,
// and the cues after it not at all for a while: the game is never kept waiting cue after cue.
TEST_F(RealSoundBackEnd, AStalledServerHoldsUpOneCueNowAndThen) {
    QTemporaryDir socketDir(QDir::tempPath() + "/karvel-stall-XXXXXX");  // a socket's path must be short
    ASSERT_TRUE(socketDir.isValid());
    const QByteArray path = QFile::encodeName(socketDir.filePath("native"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Listening without ever accepting: a connection is taken into the queue and never answered.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    TServerAt stalled("unix:" + path);

    auto owned = std::make_unique<TPulseSoundBackEnd>();
    TPulseSoundBackEnd& real = *owned;
    TSoundPlayer player(std::move(owned));
    player.SetFolder(dir.path());
    const auto timed = [&](int cue) {
        QElapsedTimer clock;
        clock.start();
        player.PlaySoundCue(cue);
        return std::chrono::milliseconds(clock.elapsed());
    };
    EXPECT_GE(timed(8), TPulseSoundBackEnd::kConnectWait);
    EXPECT_FALSE(real.IsConnected());
    for (int i = 0; i < 3; ++i) EXPECT_LT(timed(12), TPulseSoundBackEnd::kConnectWait);
    EXPECT_FALSE(real.IsSounding());
    ::close(fd);
}

// Many cues, each cutting the one before, from several back-ends in turn, and then the program
// ends: with a server this is the churn that once crashed the program at exit. A separate ctest
// runs it alone; it also runs without a server.
TEST_F(RealSoundBackEnd, ChurnsThroughCuesAndLetsTheProgramExit) {
    for (int round = 0; round < 4; ++round) {
        TSoundPlayer player;
        player.SetFolder(dir.path());
        for (int i = 0; i < 50; ++i) {
            player.PlaySoundCue(i % 3 ? 8 : 12);
            if (i % 7 == 0) QCoreApplication::processEvents();
        }
    }
    TSoundPlayer last;
    last.SetFolder(dir.path());
    last.PlaySoundCue(8);  // still sounding when the program ends
}

namespace {
struct FormatCase {
    const char* name;
    QByteArray file;
    bool sounds;
};
}  // namespace

// With a server: a cue's stream opens in the file's own format, closes once the cue has been played
// out, and is dropped at once by Stop or by the next cue; what the server cannot take stays silent.
TEST_F(RealSoundBackEnd, OpensOneStreamPerCueWhileItPlays) {
    auto owned = std::make_unique<TPulseSoundBackEnd>();
    TPulseSoundBackEnd& real = *owned;
    TSoundPlayer player(std::move(owned));
    player.SetFolder(dir.path());
    const auto play = [&](const QString& name) { player.PlaySoundFile(name, true); };
    play("hitl.wav");
    SKIP_OR_FAIL_WITHOUT_SOUND_SERVER(real.IsConnected());

    const std::vector<FormatCase> cases{
        {"16-bit mono", Tone(100), true},
        {"8-bit stereo", Wave({1, 2, 44100, 8}, QByteArray(8820, '\x80')), true},
        {"a rate beyond the server's", Wave({1, 1, 500000, 16}, QByteArray(2000, '\0')), false},
        {"no samples", Wave({1, 1, 8000, 8}, QByteArray()), false},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.filePath("case.wav"), c.file);
        play("case.wav");
        EXPECT_EQ(real.IsSounding(), c.sounds);
        EXPECT_TRUE(WaitFor([&] { return !real.IsSounding(); })) << "the stream stayed open";
        EXPECT_TRUE(real.IsConnected());
    }

    // The server is the judge of what still plays: a burst of cues leaves the last one only, even
    // though most were cut before the server had even set their stream up.
    for (int i = 0; i < 30; ++i) play(i % 2 ? "hitl.wav" : "win.wav");
    EXPECT_TRUE(real.IsSounding());
    EXPECT_TRUE(WaitFor([] { return ServerStreamsOfThisProcess() == 1; }))
        << ServerStreamsOfThisProcess() << " streams";
    real.Stop();
    EXPECT_FALSE(real.IsSounding());
    EXPECT_TRUE(WaitFor([] { return ServerStreamsOfThisProcess() == 0; }));

    play("hitl.wav");
    play("error.wav");  // damaged: the default sound, and the cue before stops
    EXPECT_FALSE(real.IsSounding());
    EXPECT_TRUE(WaitFor([] { return ServerStreamsOfThisProcess() == 0; }));
    EXPECT_TRUE(real.IsConnected());
}
