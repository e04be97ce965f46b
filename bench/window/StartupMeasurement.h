#pragma once

#include <map>
#include <string>
#include <vector>

namespace karvel::bench {

// A program whose start-up is measured, and how its main window is known.
struct StartupSubject {
    std::string label;
    std::vector<std::string> arguments;
    std::string windowName;     // the managed window of this name that is nobody's transient, or
    std::string windowClass;    // the managed window of this WM_CLASS class
    bool startupTrace = false;  // ask the program for its start-up marks (Karvel's karvel.startup)
};

struct StartupResult {
    bool ok = false;
    std::string error;
    double firstPaintMs = 0;  // process start to the first poll that saw the painted main window
    double mappedMs = 0;      // process start to the first poll that saw it mapped
    double cpuMs = 0;         // CPU time the program had used by the first paint (less noisy on a busy machine)
    long peakRssKb = 0;       // VmHWM a few seconds after the first paint
    long idleTicks = -1;      // clock ticks of CPU over the idle time after settling, all threads
    // The program's own phases, in ms, by name (StartupMeasurement::Phases); empty without a trace.
    std::map<std::string, double> phases;
};

// One start of a program on an X display, in a fresh home, with a D-Bus session bus of its own:
// when its main window first shows its painted picture, how much memory the process has held at
// most by then, and how much CPU it uses while it waits for the player. A returning user's start
// is the second one in the same home, after the first ended as the player ends it (the window
// manager closes the main window).
//
// After the main window is mapped, a few of its rows are sampled every millisecond; a few seconds
// later the settled picture is taken. The first paint is the first sample in which nine in ten of
// the sampled pixels that differ between the first sample and the settled picture already show
// their settled value, leaving out the places of the program's other windows (splash, setup
// dialog), which may lie over the main window.
class StartupMeasurement {
public:
    StartupMeasurement(std::string display, double idleSeconds)
        : display_(std::move(display)), idleSeconds_(idleSeconds) {}
    // `picture`: where to save what the probe saw at the end (a binary PPM), or empty.
    StartupResult Run(const StartupSubject& subject, bool returningUser, const std::string& picture = {});

    // The phases of a trace, in the order they are printed.
    static const std::vector<std::string>& Phases();

private:
    std::string display_;
    double idleSeconds_;
};

}  // namespace karvel::bench
