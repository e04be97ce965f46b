// karvel-window-bench: the game window's start-up and idle costs, run by hand, never by ctest.
//   start-up: the real program and KDE's KNavalBattle (--rival PATH, /usr/games/knavalbattle) started
//             in turn, five times each, each in a fresh home with a D-Bus session of its own, on
//             one X display (our own Xvfb with openbox, or --use-display for $DISPLAY), as a new
//             user and as a returning one (--users new|returning|both): time from process start to
//             the first painted main window, peak RSS (VmHWM) a few seconds later, CPU ticks while
//             it waits for the player (--idle-seconds S, 10), and Karvel's own start-up phases;
//   CPU:      the main window in a process of its own, five times each, fresh homes again: CPU per
//             second of real time and clock ticks over --seconds S while ten ship parts burn, while
//             nothing moves in a game, at the setup dialog, with "You win" open and between games.
// Prints the median and every value. Options: --runs N, --seconds S, --only startup|cpu,
// --display-number N, --use-display, --program PATH, --picture FILE (what the probe saw last),
// --cpu-kinds LIST (of burning, idle, setup, gameover, aftergame; every one by default),
// --baseline PATH (an earlier build of the game, started in turn with the others).

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"
#include "CpuScenario.h"
#include "FreshHome.h"
#include "StartupMeasurement.h"
#include "TestDisplay.h"

using namespace karvel::bench;

namespace {

// Defaults hold for each option not given on the command line. ParseOptions fills program itself,
// since its default depends on where this binary lies. A non-empty cpuChild turns the process into
// one measured run, and serverPid then carries the display's process id from the parent, with -1
// meaning that there is none to measure.
struct Options {
    int runs = 5;
    double seconds = 5;
    double idleSeconds = 10;
    std::string users = "both";
    std::string cpuKinds;  // empty: every scene
    std::string baseline;  // another build of the game, measured beside this one
    std::string rival = "/usr/games/knavalbattle";
    std::string only;
    int displayNumber = 91;
    bool useDisplay = false;
    std::string program;
    std::string picture;
    std::string cpuChild;  // "burning" or "idle": this process is one measured run
    int serverPid = -1;
};

// The five names serve both the --cpu-kinds list and --cpu-child. ParseOptions refuses a
// --cpu-child name that gives nullopt here, which is why RunCpuChildMode can dereference the
// result unchecked.
std::optional<CpuKind> KindOf(const std::string& name) {
    if (name == "burning") return CpuKind::Burning;
    if (name == "idle") return CpuKind::Idle;
    if (name == "setup") return CpuKind::Setup;
    if (name == "gameover") return CpuKind::GameOver;
    if (name == "aftergame") return CpuKind::AfterGame;
    return std::nullopt;
}

// The folder comes from the running binary and not from the working directory, so the game and the
// child runs are found wherever the bench is started. With the binary at
// /opt/k/karvel-window-bench the result is /opt/k; when the link cannot be read it falls back to
// the current directory.
std::string OwnFolder() {
    char path[4096] = {};
    // readlink writes no terminating NUL, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return ".";
    std::string text(path, static_cast<std::size_t>(length));
    return text.substr(0, text.rfind('/'));
}

// Gives nullopt after printing the reason, which main turns into exit code 2. A later repeat of an
// option overwrites the earlier value.
std::optional<Options> ParseOptions(int argc, char* argv[]) {
    Options options;
    options.program = OwnFolder() + "/karvel";
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Taking a value moves i past it, so the loop never reads it as an option. Each use below
        // stands behind the name comparison, because a call for a name that does not match would
        // swallow an argument.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> text;
        try {
            if (name == "--use-display") {
                options.useDisplay = true;
            } else if (name == "--runs" && (text = value())) {
                // stoi and stod throw on text that does not begin with a number or does not fit,
                // which ends in the catch below. Values that are too small are raised instead of
                // refused: --runs 0 becomes one run, --seconds 0.1 becomes 0.5.
                options.runs = std::max(1, std::stoi(*text));
            } else if (name == "--seconds" && (text = value())) {
                options.seconds = std::max(0.5, std::stod(*text));
            } else if (name == "--idle-seconds" && (text = value())) {
                options.idleSeconds = std::max(0.0, std::stod(*text));
            } else if (name == "--users" && (text = value()) &&
                       (*text == "new" || *text == "returning" || *text == "both")) {
                options.users = *text;
            } else if (name == "--baseline" && (text = value())) {
                options.baseline = *text;
            } else if (name == "--cpu-kinds" && (text = value())) {
                options.cpuKinds = *text;
            } else if (name == "--rival" && (text = value())) {
                options.rival = *text;
            } else if (name == "--only" && (text = value()) && (*text == "startup" || *text == "cpu")) {
                options.only = *text;
            } else if (name == "--display-number" && (text = value())) {
                options.displayNumber = std::stoi(*text);
            } else if (name == "--program" && (text = value())) {
                options.program = *text;
            } else if (name == "--picture" && (text = value())) {
                options.picture = *text;
            } else if (name == "--cpu-child" && (text = value()) && KindOf(*text)) {
                options.cpuChild = *text;
            } else if (name == "--server-pid" && (text = value())) {
                options.serverPid = std::stoi(*text);
            } else {
                std::fprintf(stderr, "karvel-window-bench: unknown or incomplete option %s\n", name.c_str());
                return std::nullopt;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "karvel-window-bench: %s needs a number\n", name.c_str());
            return std::nullopt;
        }
    }
    return options;
}

// %g drops trailing zeros for the row titles: 10 gives "10" and 2.5 gives "2.5", where
// std::to_string would give "10.000000".
std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Takes a copy because it sorts, while the caller's values must stay in run order for the table.
// For 1, 2, 3 and 10 the result is (2 + 3) / 2 = 2.5. The 0 for an empty list is no measurement,
// so callers that divide check for values first.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One line of the final table. The target text is only printed; met alone decides the verdict, so
// the two have to be changed together.
struct Row {
    std::string what;
    std::vector<double> values;
    std::string target;
    std::function<bool(double)> met;  // null: a figure without a target
};

// The verdict rests on the median and not on each run: ticks of 0, 0, 1, 0, 0 still meet a target
// of 0. Rows without values, such as those of a subject whose runs all failed, are left out.
void PrintTable(const std::vector<Row>& rows) {
    std::printf("\n%-64s %9s  %-8s %s\n", "", "median", "target", "all runs");
    for (const Row& row : rows) {
        if (row.values.empty()) continue;
        const double median = Median(row.values);
        const char* verdict = !row.met ? "" : row.met(median) ? " (met)" : " (MISSED)";
        std::printf("%-64s %9.2f  %-8s", row.what.c_str(), median, row.target.c_str());
        for (const double value : row.values) std::printf(" %8.2f", value);
        std::printf("%s\n", verdict);
    }
}

// Values of one subject for one kind of user, one entry per successful run. ticks can be shorter
// than the other lists, because a run without an idle figure adds nothing to it.
struct StartupFigures {
    std::vector<double> paint, mapped, cpu, rss, ticks;
    std::map<std::string, std::vector<double>> phases;
};

// Follows the order of StartupMeasurement::Phases() instead of the map's alphabetical one, so a
// traced phase whose name is not in that list is not printed.
void PrintPhases(const std::string& title, const StartupFigures& figures) {
    if (figures.phases.empty()) return;
    std::printf("\n%s: where the time to the first painted window goes (median ms)\n", title.c_str());
    double total = 0;
    for (const std::string& phase : StartupMeasurement::Phases()) {
        const auto found = figures.phases.find(phase);
        if (found == figures.phases.end()) continue;
        const double median = Median(found->second);
        total += median;
        std::printf("  %-44s %8.1f\n", phase.c_str(), median);
    }
    // This sum can differ from the median of the whole runs. With phases of 1, 2, 9 and 9, 2, 1 ms
    // the medians add up to 4, while the runs took 10, 4 and 10 ms.
    std::printf("  %-44s %8.1f\n", "(sum of the medians)", total);
}

// Karvel and KNavalBattle started in turn, each in a fresh home: first as a new user, then as a
// returning one; the figures of both side by side, and Karvel's phases.
bool RunStartup(const Options& options, const std::string& display, std::vector<Row>& rows) {
    // The position in this list carries meaning: index 0 is Karvel, which gets the idle target,
    // the saved picture and the phase table, and the rival, when there is one, comes last. A new
    // subject belongs between them.
    std::vector<StartupSubject> subjects = {
        {"Karvel", {options.program}, "Karvel", "", true},
    };
    // An earlier build of the game, to put beside this one in the same run.
    if (!options.baseline.empty()) subjects.push_back({"Karvel before", {options.baseline}, "Karvel", "", false});
    // A rival that is not installed or not executable is no failure; its rows and the ratios are
    // simply missing from the table.
    if (!options.rival.empty() && access(options.rival.c_str(), X_OK) == 0)
        subjects.push_back({"KNavalBattle", {options.rival}, "", "knavalbattle", false});
    else std::printf("(no %s: Karvel alone)\n", options.rival.c_str());
    bool failed = false;
    StartupMeasurement measurement(display, options.idleSeconds);
    for (const bool returning : {false, true}) {
        // "both" matches neither comparison, so both rounds run; "new" skips the second round and
        // "returning" the first.
        if ((returning && options.users == "new") || (!returning && options.users == "returning")) continue;
        const std::string user = returning ? "returning user" : "new user";
        std::vector<StartupFigures> figures(subjects.size());
        for (int run = 1; run <= options.runs; ++run) {
            // The subjects alternate within each run, so a change in the machine's load during the
            // bench falls on all of them and not on one subject's whole series.
            for (std::size_t s = 0; s < subjects.size(); ++s) {
                // Only one start hands over the picture's path: Karvel's last one as a returning
                // user. The others pass an empty path, which saves nothing.
                const bool last = run == options.runs && s == 0 && returning;
                const StartupResult result = measurement.Run(subjects[s], returning, last ? options.picture : "");
                if (!result.ok) {
                    std::fprintf(stderr, "  %s, %s, run %d failed: %s\n", subjects[s].label.c_str(), user.c_str(), run,
                                 result.error.c_str());
                    // A failed start is reported and adds no values, and the remaining runs go on.
                    // The medians then rest on fewer values, and the bench ends with exit code 1.
                    failed = true;
                    continue;
                }
                std::printf(
                    "  %-12s %-14s %d: mapped %6.1f ms, painted %6.1f ms (CPU %6.1f ms), VmHWM %6ld kB, "
                    "%ld ticks in %.0f s waiting\n",
                    subjects[s].label.c_str(), user.c_str(), run, result.mappedMs, result.firstPaintMs, result.cpuMs,
                    result.peakRssKb, result.idleTicks, options.idleSeconds);
                StartupFigures& f = figures[s];
                f.paint.push_back(result.firstPaintMs);
                f.mapped.push_back(result.mappedMs);
                f.cpu.push_back(result.cpuMs);
                // VmHWM comes in kB: 204800 kB is stored as 200 MB.
                f.rss.push_back(static_cast<double>(result.peakRssKb) / 1024.0);
                // The result's idleTicks starts at -1, which stands for no figure; taken as a
                // value it would pull the median below zero.
                if (result.idleTicks >= 0) f.ticks.push_back(static_cast<double>(result.idleTicks));
                for (const auto& [phase, ms] : result.phases) f.phases[phase].push_back(ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        }
        const std::string waiting = "ticks in " + Figure(options.idleSeconds) + " s waiting for the player";
        for (std::size_t s = 0; s < subjects.size(); ++s) {
            const std::string who = subjects[s].label + ", " + user + ": ";
            const bool karvel = s == 0;
            rows.push_back({who + "first painted main window (ms)", figures[s].paint, "", nullptr});
            rows.push_back({who + "main window mapped (ms)", figures[s].mapped, "", nullptr});
            rows.push_back({who + "CPU until the first paint (ms)", figures[s].cpu, "", nullptr});
            rows.push_back({who + "peak RSS (MB)", figures[s].rss, "", nullptr});
            rows.push_back({who + waiting, figures[s].ticks, karvel ? "0" : "",
                            karvel ? std::function<bool(double)>([](double v) { return v == 0; }) : nullptr});
        }
        const std::size_t rival = subjects.size() - 1;
        // The last subject may also be the baseline or Karvel itself, hence the check of the
        // label. Paint, mapped and RSS values are added together, so a non-empty paint list on
        // both sides means that no division below uses Median's 0 for an empty list.
        if (subjects.back().label == "KNavalBattle" && !figures[0].paint.empty() && !figures[rival].paint.empty()) {
            const double paint = Median(figures[0].paint) / Median(figures[rival].paint);
            const double mapped = Median(figures[0].mapped) / Median(figures[rival].mapped);
            const double rss = Median(figures[0].rss) / Median(figures[rival].rss);
            // Karvel meets these targets at half the rival's figure or less: 400 ms against 1000
            // ms gives 0.4 and is met, 600 ms gives 0.6 and is missed.
            auto half = [](double v) { return v <= 0.5; };
            rows.push_back({"Karvel / KNavalBattle, " + user + ": first painted window", {paint}, "<= 0.5", half});
            rows.push_back({"Karvel / KNavalBattle, " + user + ": window mapped", {mapped}, "", nullptr});
            // The stricter comparison: Karvel's finished picture against the moment the rival's
            // window is merely mapped, which may still be unpainted.
            rows.push_back({"Karvel painted / KNavalBattle mapped, " + user,
                            {Median(figures[0].paint) / Median(figures[rival].mapped)},
                            "<= 0.5",
                            half});
            rows.push_back({"Karvel / KNavalBattle, " + user + ": peak RSS", {rss}, "<= 0.5", half});
        }
        PrintPhases("Karvel, " + user, figures[0]);
    }
    return !failed;
}

// One CPU run in a process of its own, so that each starts in a fresh home like the program does.
std::optional<std::vector<double>> RunCpuChild(const std::string& kind, const Options& options,
                                               const std::string& display, int serverPid) {
    // The child's output file lies in this home, so home has to outlive the reading below.
    FreshHome home;
    if (!home.Valid()) return std::nullopt;
    ChildProcess child;
    const std::string output = home.Path() + "/output.txt";
    // The child is this same program, and its --cpu-child option leads main to RunCpuChildMode.
    // The numbers travel as text, 5 seconds as "5.000000". A server id of -1 passes too, since the
    // parser takes whatever follows an option as its value.
    const std::vector<std::string> arguments = {OwnFolder() + "/karvel-window-bench",
                                                "--cpu-child",
                                                kind,
                                                "--seconds",
                                                std::to_string(options.seconds),
                                                "--server-pid",
                                                std::to_string(serverPid)};
    if (!child.Start(arguments, home.Environment(ChildProcess::CurrentEnvironment(), display), output))
        return std::nullopt;
    // The output is read only after the child has ended, so its last lines are in the file.
    const int code = child.Wait();
    std::ifstream in(output);
    std::string line, result, everything;
    while (std::getline(in, line)) {
        everything += "    " + line + "\n";
        // The child may print other lines too, for instance from its libraries. The last line that
        // begins with RESULT counts; all lines are kept to be shown if the run fails.
        if (line.rfind("RESULT ", 0) == 0) result = line;
    }
    if (code != 0 || result.empty()) {
        std::fprintf(stderr, "  %s run failed (exit %d):\n%s", kind.c_str(), code, everything.c_str());
        return std::nullopt;
    }
    double wall = 0, cpu = 0, server = -1;
    long wakeups = 0, ticks = 0;
    int burning = 0, animated = 0;
    // This format must match the line the child prints, field for field. Fewer than seven values,
    // or a wall time that cannot be divided by, make the run count as failed.
    if (std::sscanf(result.c_str(),
                    "RESULT wall_ms=%lf cpu_ms=%lf server_cpu_ms=%lf wakeups=%ld burning=%d animated=%d ticks=%ld",
                    &wall, &cpu, &server, &wakeups, &burning, &animated, &ticks) != 7 ||
        wall <= 0)
        return std::nullopt;
    std::printf(
        "  %-9s cpu %7.2f ms (%ld ticks) in %7.1f ms, X server %7.2f ms, %ld wakeups, %d parts burning, %d objects "
        "animated\n",
        kind.c_str(), cpu, ticks, wall, server, wakeups, burning, animated);
    // The caller reads these by position: CPU percent, X server percent or -1, wakeups per second,
    // burning parts, ticks. With 50 ms of CPU in 5000 ms of wall time the first is 1 % of a core,
    // and 300 wakeups become 60 per second.
    return std::vector<double>{100 * cpu / wall, server < 0 ? -1 : 100 * server / wall, 1000.0 * wakeups / wall,
                               static_cast<double>(burning), static_cast<double>(ticks)};
}

// The QApplication has to exist before the scenario makes any widget. Qt builds its default
// settings and data paths from the organisation and application names. Quitting on the last closed
// window is turned off, so a window closed during the scenario does not end the event loop.
int RunCpuChildMode(int argc, char* argv[], const Options& options) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Karvel"));
    QApplication::setOrganizationName(QStringLiteral("npx"));
    QApplication::setQuitOnLastWindowClosed(false);
    CpuScenario scenario(*KindOf(options.cpuChild), options.seconds, options.serverPid);
    return scenario.Run();
}

}  // namespace

// Exit code 2 means bad options or no DISPLAY, 1 a display that did not start or a failed run, 0
// otherwise. A missed target shows in the table only and leaves the exit code alone.
int main(int argc, char* argv[]) {
    const std::optional<Options> parsed = ParseOptions(argc, argv);
    if (!parsed) return 2;
    const Options& options = *parsed;
    // A child run branches off before any display is set up, because it uses the one its parent
    // put into its environment.
    if (!options.cpuChild.empty()) return RunCpuChildMode(argc, argv, options);

    TestDisplay display;
    if (options.useDisplay) {
        const char* given = std::getenv("DISPLAY");
        if (!given || !*given) {
            std::fprintf(stderr, "karvel-window-bench: --use-display, but DISPLAY is not set\n");
            return 2;
        }
        display.UseExisting(given);
    } else {
        std::string error;
        if (!display.StartOwn(options.displayNumber, error)) {
            std::fprintf(stderr, "karvel-window-bench: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("display %s%s, %d runs\n", display.Name().c_str(),
                options.useDisplay ? " (given)" : " (Xvfb + openbox)", options.runs);

    std::vector<Row> rows;
    bool failed = false;
    if (options.only.empty() || options.only == "startup") {
        if (!RunStartup(options, display.Name(), rows)) failed = true;
    }
    if (options.only.empty() || options.only == "cpu") {
        struct Scene {
            std::string kind, label, target;
            std::function<bool(double)> met;
        };
        const auto none = [](double v) { return v == 0; };
        const std::vector<Scene> scenes = {
            {"burning", ", ten parts burning", "< 1", [](double v) { return v < 1; }},
            {"idle", ", a game, nothing moves", "0", none},
            {"setup", ", the setup dialog", "0", none},
            {"gameover", ", \"You win\" open", "0", none},
            {"aftergame", ", between games", "0", none},
        };
        for (const Scene& scene : scenes) {
            // The list is searched as plain text, so any separator will do. This works because
            // none of the five names is part of another; a new scene's name has to keep that up.
            if (!options.cpuKinds.empty() && options.cpuKinds.find(scene.kind) == std::string::npos) continue;
            const std::string& kind = scene.kind;
            const std::string& label = scene.label;
            Row cpu{"CPU (% of a core)" + label, {}, scene.target, scene.met};
            Row server{"X server CPU (% of a core)" + label, {}, "", nullptr};
            Row wakeups{"wakeups per second" + label, {}, "", nullptr};
            Row parts{"parts burning" + label, {}, "", nullptr};
            // Burning parts use CPU by design, so that scene has its target on the percentage and
            // none on the ticks. The still scenes must reach a median of 0 in both.
            Row ticks{"CPU ticks in " + Figure(options.seconds) + " s" + label,
                      {},
                      kind == "burning" ? "" : "0",
                      kind == "burning" ? nullptr : std::function<bool(double)>(none)};
            for (int run = 1; run <= options.runs; ++run) {
                const auto figures = RunCpuChild(kind, options, display.Name(), display.ServerPid());
                if (!figures) {
                    failed = true;
                    continue;
                }
                cpu.values.push_back((*figures)[0]);
                // Without a server of our own, ServerPid() is -1. A negative share marks a missing
                // figure, and leaving it out keeps this row empty and so out of the table.
                if ((*figures)[1] >= 0) server.values.push_back((*figures)[1]);
                wakeups.values.push_back((*figures)[2]);
                parts.values.push_back((*figures)[3]);
                ticks.values.push_back((*figures)[4]);
            }
            rows.insert(rows.end(), {cpu, server, wakeups, parts, ticks});
        }
    }
    PrintTable(rows);
    return failed ? 1 : 0;
}
