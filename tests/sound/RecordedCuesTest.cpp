// A game's cues on a real sound server, recorded from the sink's monitor and checked sample for
// sample: which cues were heard, from when, for how long, and how long after they were asked for.
// This runs in real time (the server mixes by the clock), about twenty seconds in all; what it
// asserts on time is loose enough for a loaded two-core machine, and the figures are printed.

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <thread>

#include "MonitorRecorder.h"
#include "SoundTestFiles.h"
#include "TestSoundServer.h"
#include "presentation/TPulseSoundBackEnd.h"
#include "presentation/TSoundPlayer.h"

using namespace karvel;
using namespace sound_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// Loose bounds on what the clock shows (the latency itself is a figure to read, not asserted):
// a cue that starts this long after it was asked for is late even on a loaded machine; one cut off
// leaves at most this much silence before the cue that cut it; a cue that may go unheard is one
// cut by the next within this time (it was dropped before the server had started it).
constexpr milliseconds kLate{1000};
constexpr milliseconds kSwitchGap{150};
constexpr milliseconds kUnheardWithin{60};

constexpr int kRate = MonitorRecorder::kRate;

std::int64_t Samples(milliseconds ms) { return ms.count() * kRate / 1000; }
double Ms(std::int64_t samples) { return 1000.0 * double(samples) / kRate; }
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Each cue's file: noise of its own, never silent (|sample| >= 2000), 16-bit mono at the sink's
// rate. No stretch of one cue's samples is found in another's or elsewhere in its own, so any
// two samples of the recording tell which cue, and where in it, they are.
std::vector<std::int16_t> CueSignal(int cue, milliseconds length) {
    std::vector<std::int16_t> out(static_cast<size_t>(Samples(length)));
    std::uint32_t state = 0x9E3779B9u * static_cast<std::uint32_t>(cue + 1);
    for (std::int16_t& s : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int magnitude = 2000 + static_cast<int>((state >> 8) % 10000);
        s = static_cast<std::int16_t>(state & 1 ? magnitude : -magnitude);
    }
    return out;
}

QByteArray WaveOf(const std::vector<std::int16_t>& signal) {
    QByteArray samples;
    for (std::int16_t s : signal) Put16(samples, static_cast<std::uint16_t>(s));
    return Wave({1, 1, kRate, 16}, samples);
}

// The test package: the cues the game below plays, each with its own length.
const std::map<int, milliseconds> kCueLengths{
    {0, 500ms}, {1, 900ms}, {2, 600ms},  {3, 400ms},   {4, 600ms},
    {8, 600ms}, {9, 450ms}, {10, 800ms}, {12, 1200ms}, {15, 300ms},
};

struct Step {
    int cue;
    milliseconds at;  // from the start of the game
};

// A game's opening: placements 0.7 s and 0.3 s apart (the last placement cut by the player's
// "all placed", itself cut by the computer's), shots 1.3 s, 0.7 s and 0.3 s apart, a hit that sinks
// the last ship and wins (three cues within 45 ms: only the winner's is heard to its end), and a
// question five seconds later.
const std::vector<Step> kGame{
    {0, 0ms},    {0, 700ms},  {0, 1400ms}, {0, 1700ms}, {0, 2000ms},  {1, 3300ms},  {2, 3600ms},
    {3, 4900ms}, {4, 5600ms}, {8, 5900ms}, {8, 7200ms}, {10, 7220ms}, {12, 7245ms}, {15, 12245ms},
};
// After the server went away and came back: the next shots.
const std::vector<Step> kAfterRestart{{3, 0ms}, {9, 700ms}};

struct Asked {
    int cue;
    Clock::time_point when;  // as the call began
};

struct Heard {
    std::int64_t onset = -1;  // sample of the recording where the cue's first sample is; -1: unheard
    std::int64_t length = 0;  // samples of the cue heard, from its first on
};

// What a part of the game sounded like.
struct Findings {
    std::vector<double> latencies;  // ms from the call to the first sample at the sink, of each cue heard
    int cut = 0;
    int unheard = 0;
    double longestGap = 0;  // ms of silence between a cue that was cut and the one that cut it
};

class RecordedCues : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        for (const auto& [cue, length] : kCueLengths) {
            waves[cue] = CueSignal(cue, length);
            WriteFile(dir.filePath(TSoundPlayer::CueFile(cue)), WaveOf(waves[cue]));
        }
    }

    // Plays the steps on time from `start` and returns when each call began; also the longest a call took.
    std::vector<Asked> Play(TSoundPlayer& player, const std::vector<Step>& steps, Clock::time_point start,
                            Clock::duration* longestCall = nullptr) {
        std::vector<Asked> asked;
        for (const Step& step : steps) {
            std::this_thread::sleep_until(start + step.at);
            const Clock::time_point began = Clock::now();
            player.PlaySoundCue(step.cue);
            if (longestCall) *longestCall = std::max(*longestCall, Clock::now() - began);
            asked.push_back({step.cue, began});
        }
        return asked;
    }

    // Reads the recording as a run of cue prefixes, in the order asked (a cue may be left out), with
    // silence between them. Every sample that is not silence must belong to one of them.
    std::vector<Heard> Parse(const std::vector<std::int16_t>& rec, const std::vector<Asked>& asked) {
        std::vector<Heard> heard(asked.size());
        size_t next = 0;  // the first cue not yet found
        std::int64_t pos = 0;
        const auto n = static_cast<std::int64_t>(rec.size());
        while (pos < n) {
            if (rec[static_cast<size_t>(pos)] == 0) {
                ++pos;
                continue;
            }
            // The cue that begins here: the next one asked, or one of the two after it.
            std::int64_t best = 0;
            size_t bestCue = asked.size();
            for (size_t j = next; j < std::min(asked.size(), next + 3); ++j) {
                const std::vector<std::int16_t>& wave = waves.at(asked[j].cue);
                std::int64_t k = 0;
                while (pos + k < n && k < std::int64_t(wave.size()) &&
                       rec[static_cast<size_t>(pos + k)] == wave[static_cast<size_t>(k)])
                    ++k;
                if (k > best) {
                    best = k;
                    bestCue = j;
                }
            }
            if (best < 2) {
                ADD_FAILURE() << "sound that is no cue's beginning at " << Ms(pos) << " ms of the recording"
                              << Continues(rec, pos, asked, heard);
                return heard;
            }
            heard[bestCue] = {pos, best};
            next = bestCue + 1;
            pos += best;
        }
        return heard;
    }

    // For a failure: whether the sound at `pos` goes on with a cue heard before it (a gap inside a cue).
    std::string Continues(const std::vector<std::int16_t>& rec, std::int64_t pos, const std::vector<Asked>& asked,
                          const std::vector<Heard>& heard) {
        for (size_t j = 0; j < asked.size(); ++j) {
            const std::vector<std::int16_t>& wave = waves.at(asked[j].cue);
            const std::int64_t at = heard[j].length;
            if (heard[j].onset >= 0 && at < std::int64_t(wave.size()) &&
                rec[static_cast<size_t>(pos)] == wave[static_cast<size_t>(at)])
                return " (it goes on with cue " + std::to_string(j) + " after a gap)";
        }
        return "";
    }

    // Checks what was heard against what was asked, and prints it.
    Findings Check(const char* part, const std::vector<Asked>& asked, const std::vector<Heard>& heard,
                   const MonitorRecorder& recorder) {
        Findings found;
        std::printf("%s: cue  asked at  latency  heard / length\n", part);
        for (size_t j = 0; j < asked.size(); ++j) {
            SCOPED_TRACE(std::string(part) + ", cue " + std::to_string(j) + " (file " +
                         TSoundPlayer::CueFile(asked[j].cue).toStdString() + ")");
            const auto length = static_cast<std::int64_t>(waves.at(asked[j].cue).size());
            const Heard& h = heard[j];
            const bool last = j + 1 == asked.size();
            const double askedAt = Ms(asked[j].when - asked[0].when);
            if (h.onset < 0) {
                ++found.unheard;
                std::printf("%s: %3d %8.0f  unheard\n", part, asked[j].cue, askedAt);
                EXPECT_FALSE(last) << "the last cue was not heard";
                if (!last) {
                    EXPECT_LE(Ms(asked[j + 1].when - asked[j].when), Ms(kUnheardWithin))
                        << "a cue was not heard though the next came only " << Ms(asked[j + 1].when - asked[j].when)
                        << " ms later";
                }
                continue;
            }
            const double latency = Ms(recorder.TimeOf(h.onset) - asked[j].when);
            found.latencies.push_back(latency);
            EXPECT_LT(latency, Ms(kLate)) << "heard " << latency << " ms after it was asked for";
            // The next cue heard: the one that cut this one, if it was cut.
            size_t k = j + 1;
            while (k < asked.size() && heard[k].onset < 0) ++k;
            const bool complete = h.length == length;
            std::printf("%s: %3d %8.0f %8.1f %7.1f / %4.0f ms%s\n", part, asked[j].cue, askedAt, latency, Ms(h.length),
                        Ms(length), complete ? "" : "  cut");
            if (complete) continue;
            ++found.cut;
            if (k == asked.size()) {
                ADD_FAILURE() << "cut after " << Ms(h.length) << " ms of " << Ms(length)
                              << " ms, and no cue came after it";
                continue;
            }
            const std::int64_t gap = heard[k].onset - (h.onset + h.length);
            found.longestGap = std::max(found.longestGap, Ms(gap));
            EXPECT_LE(Ms(gap), Ms(kSwitchGap)) << "cut " << Ms(gap) << " ms before the cue that replaced it";
            EXPECT_LT(asked[j + 1].when, recorder.TimeOf(h.onset + h.length) + kSwitchGap)
                << "cut before the cue that replaced it was asked for";
        }
        return found;
    }

    QTemporaryDir dir;
    std::map<int, std::vector<std::int16_t>> waves;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

// The game's cues as the sink mixed them: every cue starts with its first sample, plays whole
// unless the next one cuts it, and the cue that cuts it follows at once; nothing else sounds.
// Then the server goes away in the middle of a cue and comes back: the cue stops, the game is not
// held up while the server is gone, and the next cues play as soon as it is back.
TEST_F(RecordedCues, PlayInFullUnlessReplacedAndOutliveTheServer) {
    MonitorRecorder recorder;
    QString error;
    const bool recording = recorder.Start(&error);
    SKIP_OR_FAIL_WITHOUT_SOUND_SERVER(recording);

    auto owned = std::make_unique<TPulseSoundBackEnd>();
    TPulseSoundBackEnd& backEnd = *owned;
    TSoundPlayer player(std::move(owned));
    player.SetFolder(dir.path());

    const Clock::time_point start = Clock::now() + 100ms;
    const std::vector<Asked> asked = Play(player, kGame, start);
    std::this_thread::sleep_for(kCueLengths.at(kGame.back().cue) + 700ms);
    ASSERT_TRUE(backEnd.IsConnected());
    ASSERT_FALSE(backEnd.IsSounding()) << "the last cue's stream is still open";
    EXPECT_EQ(recorder.Holes(), 0) << "the recording lost samples";
    const std::vector<Heard> heard = Parse(recorder.Samples(), asked);
    const Findings game = Check("game", asked, heard, recorder);
    ASSERT_FALSE(game.latencies.empty());

    // The server goes away half a second into the winner's cue.
    player.PlaySoundCue(12);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(backEnd.IsSounding());
    ASSERT_TRUE(TestSoundServer::Kill(&error)) << error.toStdString();
    const Clock::time_point gone = Clock::now();
    while (backEnd.IsSounding() && Clock::now() - gone < 5s) std::this_thread::sleep_for(2ms);
    const double stoppedAfter = Ms(Clock::now() - gone);
    EXPECT_FALSE(backEnd.IsSounding()) << "the cue still plays 5 s after its server went away";
    // The game goes on meanwhile and is not held up by its cues.
    Clock::duration longestCall{};
    Play(player, {{8, 0ms}, {10, 200ms}, {3, 400ms}, {0, 600ms}}, Clock::now(), &longestCall);
    EXPECT_LT(longestCall, TPulseSoundBackEnd::kConnectWait + 300ms);
    EXPECT_FALSE(backEnd.IsConnected());
    EXPECT_FALSE(backEnd.IsSounding());

    ASSERT_TRUE(TestSoundServer::Restart(&error)) << error.toStdString();
    MonitorRecorder again;
    ASSERT_TRUE(again.Start(&error)) << error.toStdString();
    const std::vector<Asked> resumed = Play(player, kAfterRestart, Clock::now());
    std::this_thread::sleep_for(kCueLengths.at(kAfterRestart.back().cue) + 700ms);
    EXPECT_TRUE(backEnd.IsConnected());
    EXPECT_EQ(again.Holes(), 0) << "the recording lost samples";
    const Findings back = Check("after restart", resumed, Parse(again.Samples(), resumed), again);
    EXPECT_EQ(back.unheard, 0) << "cues after the server came back were not heard";

    const std::vector<double> connected(game.latencies.begin() + 1, game.latencies.end());
    std::printf(
        "game: %zu cues asked for, %zu heard, %d of them cut by the next (at most %.1f ms of silence before it), "
        "%d unheard; latency from the call to the first sample at the sink (which mixes %.1f ms ahead): first cue "
        "(connecting) %.1f ms, the others median %.1f ms, range %.1f to %.1f ms\n",
        asked.size(), asked.size() - size_t(game.unheard), game.cut, game.longestGap, game.unheard,
        Ms(recorder.MixAhead()), game.latencies.front(), Median(connected),
        connected.empty() ? 0.0 : *std::min_element(connected.begin(), connected.end()),
        connected.empty() ? 0.0 : *std::max_element(connected.begin(), connected.end()));
    std::printf(
        "server gone: the playing cue stopped after %.1f ms, the longest call while it was gone took %.2f ms; "
        "back: first cue (reconnecting) %.1f ms\n",
        stoppedAfter, Ms(longestCall), back.latencies.empty() ? -1.0 : back.latencies.front());
    RecordProperty("cues_asked", static_cast<int>(asked.size()));
    RecordProperty("cues_cut", game.cut);
    RecordProperty("median_latency_us", static_cast<int>(Median(connected) * 1000));
}
