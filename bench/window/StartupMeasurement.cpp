#include "StartupMeasurement.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FreshHome.h"
#include "ProcessStatus.h"
#include "SessionBus.h"
#include "XWindowProbe.h"

namespace karvel::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSampleRows = 8;
constexpr int kSampleStep = 2;
constexpr int kPollMs = 1;
constexpr double kGiveUpMs = 15000;
// How long after mapping samples are kept, and when the settled picture and the memory are read.
constexpr double kSampleSpanMs = 1500;
constexpr double kSettleMs = 3000;
constexpr double kPaintedShare = 0.9;
constexpr int kOtherWindowsEvery = 20;
constexpr double kCloseMs = 5000;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Sample {
    double ms;
    double cpuMs;  // the child's own CPU time by then, all threads
    std::vector<std::uint32_t> pixels;
};

void RememberOthers(const std::vector<ClientWindow>& windows, xcb_window_t main, std::vector<ScreenRect>& others) {
    for (const ClientWindow& window : windows) {
        if (window.id == main || !window.viewable) continue;
        others.push_back(window.rect);
    }
}

void SavePicture(const std::string& path, const ClientWindow& window, const std::vector<std::uint32_t>& pixels) {
    if (pixels.size() != static_cast<std::size_t>(window.rect.width) * window.rect.height) return;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << window.rect.width << ' ' << window.rect.height << "\n255\n";
    for (const std::uint32_t pixel : pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

bool IsMainWindow(const ClientWindow& window, const StartupSubject& subject) {
    if (!window.viewable || window.transient) return false;
    return subject.windowName.empty() ? window.className == subject.windowClass : window.name == subject.windowName;
}

// The first start of a returning user: up until the main window shows, then ended as the player
// ends it: every window of the program closed by the window manager, dialogs first.
bool FirstStart(const StartupSubject& subject, const ChildProcess::Environment& environment, const FreshHome& home,
                XWindowProbe& probe, std::string& error) {
    ChildProcess game;
    const Clock::time_point start = Clock::now();
    if (!game.Start(subject.arguments, environment, home.Path() + "/first-output.txt")) {
        error = "cannot start " + subject.arguments.front();
        return false;
    }
    double mappedMs = -1;
    while (Since(start) < kGiveUpMs && game.Running()) {
        if (mappedMs < 0)
            for (const ClientWindow& window : probe.WindowsOf(game.Pid()))
                if (IsMainWindow(window, subject)) mappedMs = Since(start);
        if (mappedMs >= 0 && Since(start) > mappedMs + kSettleMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (mappedMs < 0) {
        error = "no main window at the first start";
        return false;
    }
    const Clock::time_point closing = Clock::now();
    while (game.Running() && Since(closing) < kCloseMs) {
        std::vector<ClientWindow> windows = probe.WindowsOf(game.Pid());
        std::stable_partition(windows.begin(), windows.end(), [](const ClientWindow& w) { return w.transient; });
        if (!windows.empty()) probe.Close(windows.front());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (game.Running()) {
        error = "the first start did not end when its windows were closed";
        return false;
    }
    return true;
}

// Each mark's time in ns of the monotonic clock, by "begin NAME", "end NAME" or "mark NAME".
std::map<std::string, std::int64_t> ReadTrace(const std::string& path) {
    std::map<std::string, std::int64_t> marks;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string category, kind, name;
        std::int64_t ns = 0;
        if (fields >> category >> kind >> name >> ns && category == "karvel.startup:")
            marks.emplace(kind + " " + name, ns);  // the first of each
    }
    return marks;
}

std::map<std::string, double> PhasesOf(const std::map<std::string, std::int64_t>& marks, std::int64_t spawnNs,
                                       double firstPaintSeenMs) {
    std::map<std::string, double> phases;
    auto at = [&](const std::string& key) -> double {
        const auto found = marks.find(key);
        return found == marks.end() ? -1 : static_cast<double>(found->second - spawnNs) / 1e6;
    };
    auto span = [&](const std::string& name) {
        const double begin = at("begin " + name), end = at("end " + name);
        return begin < 0 || end < 0 ? 0.0 : end - begin;
    };
    if (at("begin qt") < 0 || at("end window") < 0 || at("mark first-paint") < 0) return phases;
    const std::vector<std::string>& names = StartupMeasurement::Phases();
    // The settings and the single-instance check come before the splash ("startup") or inside the
    // window's creation (an older build); the unpacking, which starts there, waits in the window's.
    const bool early = at("begin startup") >= 0;
    phases[names[0]] = at("begin qt");
    phases[names[1]] = span("qt");
    phases[names[2]] = span("instance");
    phases[names[3]] = early ? span("startup") - span("instance") : 0.0;
    phases[names[4]] = span("splash");
    phases[names[5]] = span("unpack-skin");
    phases[names[6]] = span("unpack-sound");
    phases[names[7]] = span("read-skin");
    phases[names[8]] = span("window") - (early ? 0.0 : span("instance")) - span("unpack-skin") - span("unpack-sound") -
                       span("read-skin");
    phases[names[9]] = at("mark first-paint") - at("end window");
    phases[names[10]] = firstPaintSeenMs - at("mark first-paint");
    return phases;
}

}  // namespace

const std::vector<std::string>& StartupMeasurement::Phases() {
    static const std::vector<std::string> names = {"process start (exec, libraries)",
                                                   "Qt and the display",
                                                   "single-instance check",
                                                   "settings, start of the unpacking",
                                                   "splash screen",
                                                   "unpacking the skin (waiting for it)",
                                                   "unpacking the sounds (waiting for it)",
                                                   "reading the skin",
                                                   "building the window (the rest)",
                                                   "first paint (in the program)",
                                                   "first paint (until the display shows it)"};
    return names;
}

StartupResult StartupMeasurement::Run(const StartupSubject& subject, bool returningUser, const std::string& picture) {
    StartupResult result;
    XWindowProbe probe;
    if (!probe.Connect(display_)) {
        result.error = "cannot connect to display " + display_;
        return result;
    }
    FreshHome home;
    if (!home.Valid()) {
        result.error = "cannot create a fresh home";
        return result;
    }
    ChildProcess::Environment environment = home.Environment(ChildProcess::CurrentEnvironment(), display_);
    SessionBus bus;
    if (!bus.Start(environment, home.Path())) {
        result.error = "cannot start a D-Bus session bus (/usr/bin/dbus-daemon)";
        return result;
    }
    environment["DBUS_SESSION_BUS_ADDRESS"] = bus.Address();
    if (subject.startupTrace) environment["QT_LOGGING_RULES"] = "karvel.startup.info=true";
    if (returningUser && !FirstStart(subject, environment, home, probe, result.error)) return result;

    ChildProcess game;
    const std::string output = home.Path() + "/output.txt";
    const Clock::time_point start = Clock::now();
    const std::int64_t spawnNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    if (!game.Start(subject.arguments, environment, output)) {
        result.error = "cannot start " + subject.arguments.front();
        return result;
    }

    ClientWindow main;
    std::vector<ScreenRect> others;
    std::vector<Sample> samples;
    int polls = 0;
    while (Since(start) < kGiveUpMs && game.Running()) {
        ++polls;
        if (!main.viewable || polls % kOtherWindowsEvery == 0) {
            const std::vector<ClientWindow> windows = probe.WindowsOf(game.Pid());
            for (const ClientWindow& window : windows)
                if (IsMainWindow(window, subject) && !main.viewable) {
                    main = window;
                    result.mappedMs = Since(start);
                }
            RememberOthers(windows, main.id, others);
        }
        if (main.viewable) {
            std::vector<std::uint32_t> pixels = probe.SampleRows(main, kSampleRows, kSampleStep);
            const double ms = Since(start);
            const double cpuMs = static_cast<double>(ProcessStatus::CpuNanoseconds(game.Pid())) / 1e6;
            samples.push_back({ms, cpuMs, std::move(pixels)});
            if (ms - result.mappedMs > kSampleSpanMs) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    if (!main.viewable) {
        result.error =
            game.Running() ? "no main window within the time limit" : "the program ended before its window showed";
        game.Stop();
        return result;
    }
    while (Since(start) < result.mappedMs + kSettleMs && game.Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RememberOthers(probe.WindowsOf(game.Pid()), main.id, others);
    const std::vector<std::uint32_t> settled = probe.SampleRows(main, kSampleRows, kSampleStep);
    result.peakRssKb = ProcessStatus::PeakRssKb(game.Pid());
    if (!picture.empty()) SavePicture(picture, main, probe.WholeWindow(main));
    if (idleSeconds_ > 0) {
        // Waiting for the player: the setup dialog (Karvel), the start screen (KNavalBattle).
        const long before = ProcessStatus::CpuTicks(game.Pid());
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds_));
        const long after = ProcessStatus::CpuTicks(game.Pid());
        if (before >= 0 && after >= 0 && game.Running()) result.idleTicks = after - before;
    }
    game.Stop();

    if (settled.empty() || samples.empty()) {
        result.error = "the main window went away before its picture settled";
        return result;
    }
    // The sampled places that the paint changes, outside every other window of the program.
    std::vector<std::size_t> changing;
    const int perRow = (main.rect.width + kSampleStep - 1) / kSampleStep;
    const std::vector<std::uint32_t>& first = samples.front().pixels;
    for (std::size_t i = 0; i < settled.size(); ++i) {
        const int x = main.rect.x + static_cast<int>(i % perRow) * kSampleStep;
        const int y = main.rect.y + main.rect.height * (static_cast<int>(i / perRow) + 1) / (kSampleRows + 1);
        bool covered = false;
        for (const ScreenRect& rect : others) covered = covered || rect.Contains(x, y);
        if (covered) continue;
        if (first.size() != settled.size() || first[i] != settled[i]) changing.push_back(i);
    }
    result.firstPaintMs = samples.front().ms;
    result.cpuMs = samples.front().cpuMs;
    for (const Sample& sample : samples) {
        if (sample.pixels.size() != settled.size()) continue;
        std::size_t done = 0;
        for (const std::size_t i : changing) done += sample.pixels[i] == settled[i] ? 1 : 0;
        if (changing.empty() || done >= kPaintedShare * static_cast<double>(changing.size())) {
            result.firstPaintMs = sample.ms;
            result.cpuMs = sample.cpuMs;
            result.ok = true;
            break;
        }
    }
    if (!result.ok) {
        result.error = "the main window never showed its settled picture in the samples";
        return result;
    }
    if (subject.startupTrace) result.phases = PhasesOf(ReadTrace(output), spawnNs, result.firstPaintMs);
    return result;
}

}  // namespace karvel::bench
