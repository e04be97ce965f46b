// Measures what karvel-sim's speed and the animation engine's allocations depend on:
//   games per second of whole computer games, with and without drawing, on the calling core;
//   operator new calls while the scheduler runs nothing but animation ticks.
// Run it pinned to one core: taskset -c 0 karvel-bench [--skin DIR] [--games N] [--seed S]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <sched.h>
#include <unistd.h>

#include "AllocationCounter.h"
#include "SimOptions.h"
#include "TSimMatch.h"
#include "TSimReferee.h"
#include "field/TKVPole.h"
#include "platform/GameError.h"
#include "platform/QuietRuntimeDir.h"
#include "players/TKVComputerPlayer.h"

using namespace karvel;

namespace {

struct Speed {
    double gamesPerSecond = 0;
    int violations = 0;
};

Speed MeasureSpeed(SimOptions options, bool draw) {
    options.draw = draw;
    TSimMatch match(options);
    const SimResult result = match.Run();
    return {result.gamesPerSecond, result.violations};
}

struct AnimationAllocations {
    std::uint64_t ticks = 0;
    bench::AllocationCount allocations;
};

// Plays games up to their middle, where both fleets burn and splashes play, stops both players'
// timers and counts allocations over a minute of nothing but animation ticks, ten games in all.
AnimationAllocations MeasureAnimation(SimOptions options, bool draw) {
    options.draw = draw;
    TSimMatch match(options);
    AnimationAllocations measured;
    int measuredGames = 0;
    for (int game = 0; game < 50 && measuredGames < 10; ++game) {
        if (!match.PlayGame(50)) continue;
        ++measuredGames;
        match.Left().StopTimers();
        match.Right().StopTimers();
        TVirtualScheduler& scheduler = match.Scheduler();
        scheduler.AdvanceBy(1000);  // warm-up: every table and picture is in use once
        const std::uint64_t before = scheduler.TicksFired();
        bench::StartCountingAllocations();
        scheduler.AdvanceBy(60000);
        const bench::AllocationCount counted = bench::StopCountingAllocations();
        measured.allocations.news += counted.news;
        measured.allocations.mallocs += counted.mallocs;
        measured.ticks += scheduler.TicksFired() - before;
    }
    return measured;
}

}  // namespace

// Keeps the run on the first core it may use, so the figures are those of one core.
int PinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof(one), &one) == 0 ? cpu : -1;
    }
    return -1;
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    karvel::QuietMissingRuntimeDir();
    const int core = PinToOneCore();
    QGuiApplication app(argc, argv);
    SimOptions options;
    options.skinDir = QStringLiteral(KARVEL_FIXTURE_SKIN);
    options.games = 2000;
    options.seed = 11;
    options.leftLevel = 1;
    options.rightLevel = 7;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--skin")) options.skinDir = args[i + 1];
        else if (args[i] == QLatin1String("--games")) options.games = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--seed")) options.seed = args[i + 1].toUInt();
        else {
            std::fprintf(stderr, "usage: karvel-bench [--skin DIR] [--games N] [--seed S]\n");
            return 2;
        }
    }
    try {
        std::printf("skin: %s, %d games a run, seed %u, levels %d and %d\n", qPrintable(options.skinDir), options.games,
                    options.seed, options.leftLevel, options.rightLevel);
        std::printf("cores online: %ld; this run is pinned to core %d\n", sysconf(_SC_NPROCESSORS_ONLN), core);
        for (bool draw : {true, false}) {
            const Speed speed = MeasureSpeed(options, draw);
            std::printf("games per second, %-10s %9.1f   (violations %d)\n",
                        draw ? "drawing:" : "no-draw:", speed.gamesPerSecond, speed.violations);
        }
        {
            // For scale, and as a check that the counter counts: a whole game, building included.
            SimOptions one = options;
            one.draw = false;
            TSimMatch match(one);
            match.PlayGame();
            bench::StartCountingAllocations();
            match.PlayGame();
            const bench::AllocationCount counted = bench::StopCountingAllocations();
            std::printf("allocations in one whole game (no-draw): %llu operator new, %llu malloc\n",
                        static_cast<unsigned long long>(counted.news),
                        static_cast<unsigned long long>(counted.mallocs));
        }
        for (bool draw : {true, false}) {
            const AnimationAllocations a = MeasureAnimation(options, draw);
            std::printf("animation ticks, %-10s %7llu ticks, %llu operator new, %llu malloc, %.4f per tick\n",
                        draw ? "drawing:" : "no-draw:", static_cast<unsigned long long>(a.ticks),
                        static_cast<unsigned long long>(a.allocations.news),
                        static_cast<unsigned long long>(a.allocations.mallocs),
                        a.ticks ? static_cast<double>(a.allocations.Total()) / static_cast<double>(a.ticks) : 0.0);
        }
    } catch (const EGameError& e) {
        std::fprintf(stderr, "karvel-bench: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
