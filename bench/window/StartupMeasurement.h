#pragma once

#include <string>

namespace karvel::bench {

struct StartupResult {
    bool ok = false;
    std::string error;
    double firstPaintMs = 0;  // process start to the first poll that saw the painted main window
    double mappedMs = 0;      // process start to the first poll that saw it mapped
    double cpuMs = 0;         // CPU time the program had used by the first paint (less noisy on a busy machine)
    long peakRssKb = 0;       // VmHWM a few seconds after the first paint
};

// One start of the game program on an X display, in a fresh home: when its main window first
// shows its painted picture, and how much memory the process has held at most by then.
//
// The main window is the managed top-level window of the child named "Karvel" that is nobody's
// transient (the setup dialog bears the same name but is transient). After it is mapped, a few of
// its rows are sampled every millisecond; a few seconds later the settled picture is taken. The
// first paint is the first sample in which nine in ten of the sampled pixels that differ between
// the first sample and the settled picture already show their settled value, leaving out the
// places of the program's other windows (splash, setup dialog), which may lie over the main window.
class StartupMeasurement {
public:
    StartupMeasurement(std::string program, std::string display)
        : program_(std::move(program)), display_(std::move(display)) {}
    // `picture`: where to save what the probe saw at the end (a binary PPM), or empty.
    StartupResult Run(const std::string& picture = {});

private:
    std::string program_;
    std::string display_;
};

}  // namespace karvel::bench
