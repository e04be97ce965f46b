#include "StartupMeasurement.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FreshHome.h"
#include "ProcessStatus.h"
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

}  // namespace

StartupResult StartupMeasurement::Run(const std::string& picture) {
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
    const ChildProcess::Environment environment = home.Environment(ChildProcess::CurrentEnvironment(), display_);

    ChildProcess game;
    const Clock::time_point start = Clock::now();
    if (!game.Start({program_}, environment, home.Path() + "/output.txt")) {
        result.error = "cannot start " + program_;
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
                if (window.name == "Karvel" && !window.transient && window.viewable && !main.viewable) {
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
    if (!result.ok) result.error = "the main window never showed its settled picture in the samples";
    return result;
}

}  // namespace karvel::bench
