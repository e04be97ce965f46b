#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>

#include "PulseProbe.h"
#include "SoundTestFiles.h"
#include "TestSoundServer.h"
#include "platform/TPulseLibrary.h"
#include "presentation/TPulseSoundBackEnd.h"
#include "presentation/TSoundPlayer.h"

using namespace karvel;
using namespace sound_test;

namespace {

struct LoadCase {
    const char* name;
    std::string file;
    const char* reason;  // a part of the error; nullptr when the library loads
};

// A file name no system has, new at every call, so that each test sees its own first failure.
std::string MissingLibrary() {
    static std::atomic<int> calls{0};
    return "libkarvel-no-such-sound-" + std::to_string(++calls) + ".so.0";
}

}  // namespace

// The library loads with every function or not at all: a table with a hole in it would crash at the
// first cue that reaches the missing function.
TEST(PulseLibrary, LoadsWithEveryFunctionOrNotAtAll) {
    const std::string missing = MissingLibrary();
    const std::vector<LoadCase> cases{
        {"the system's client library", TPulseLibrary::kName, nullptr},
        {"no such file", missing, missing.c_str()},
        {"a library without any of them", "libz.so.1", "has no pa_context_connect"},
        {"a library without the last of them", KARVEL_PARTIAL_PULSE_LIBRARY, "has no pa_threaded_mainloop_unlock"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::unique_ptr<const TPulseLibrary> library = TPulseLibrary::Load(c.file, &error);
        if (!c.reason) {
            ASSERT_TRUE(library) << error;
            // The functions found are the real ones: they answer as the library does.
            pa_sample_spec spec{PA_SAMPLE_S16NE, 44100, 2};
            EXPECT_TRUE(library->sample_spec_valid(&spec));
            spec.channels = 0;
            EXPECT_FALSE(library->sample_spec_valid(&spec));
            pa_proplist* props = library->proplist_new();
            ASSERT_NE(props, nullptr);
            EXPECT_EQ(library->proplist_sets(props, PA_PROP_APPLICATION_NAME, "Karvel"), 0);
            library->proplist_free(props);
            EXPECT_NE(library->threaded_mainloop_unlock, nullptr);
        } else {
            EXPECT_FALSE(library);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // Shared hands out one table per file name.
    ASSERT_NE(TPulseLibrary::Shared(), nullptr);
    EXPECT_EQ(TPulseLibrary::Shared(), TPulseLibrary::Shared(TPulseLibrary::kName));
}

// Without the client library the game is silent, as without a server, even with a server there to
// play on; it says why once, not at every cue, and a back-end with the library still plays.
TEST(PulseLibrary, NoLibraryMeansSilenceSaidOnce) {
    EnsureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("hitl.wav"), Tone(400));
    const std::string missing = MissingLibrary();

    testing::internal::CaptureStderr();
    for (int round = 0; round < 3; ++round) {
        auto owned = std::make_unique<TPulseSoundBackEnd>(missing);
        TPulseSoundBackEnd& silent = *owned;
        TSoundPlayer player(std::move(owned));
        player.SetFolder(dir.path());
        for (int cue = 0; cue < 3; ++cue) player.PlaySoundCue(8);
        EXPECT_FALSE(silent.IsConnected());
        EXPECT_FALSE(silent.IsSounding());
        silent.Stop();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("karvel: no sound: ", 0), 0u) << said;
    EXPECT_NE(said.find(missing), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_LE(ServerStreamsOfThisProcess(), 0);  // -1 without a server

    auto owned = std::make_unique<TPulseSoundBackEnd>();
    TPulseSoundBackEnd& real = *owned;
    TSoundPlayer player(std::move(owned));
    player.SetFolder(dir.path());
    player.PlaySoundCue(8);
    SKIP_OR_FAIL_WITHOUT_SOUND_SERVER(real.IsConnected());
    EXPECT_TRUE(real.IsSounding());
}
