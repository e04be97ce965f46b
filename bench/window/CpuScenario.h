#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

namespace karvel {
class TMainForm;
class TQtScheduler;
}  // namespace karvel

namespace karvel::bench {

// What one in-process run measured over its window of real time.
struct CpuFigures {
    double wallMs = 0;
    double cpuMs = 0;         // getrusage of this process, user + system, all threads
    double serverCpuMs = -1;  // the X server's own time on a CPU meanwhile; -1 when it is not ours
    long wakeups = 0;         // voluntary context switches: how often the process went to sleep
    long ticks = 0;           // clock ticks of CPU (utime + stime of /proc/self/stat)
    int burningParts = 0;     // ship parts whose own animation timer runs
    int animatedObjects = 0;  // objects with any animation timer running
};

// What the window shows while nothing is touched.
enum class CpuKind {
    Burning,    // the human's turn, ten parts of the computer's ships on fire
    Idle,       // the human's turn, nothing hit: only the clock changes
    Setup,      // the setup dialog at start-up, not answered
    GameOver,   // every ship of the computer sunk, "You win" not answered
    AfterGame,  // the same, answered: the finished game, between games
};

// The real main window on the real scheduler, driven as a player would: the setup dialog is
// confirmed, the computer places, the human's fleet is put on the first cells where each ship may
// stay, and (when burning) the human hits ten parts of the computer's ships without sinking one
// where the fleet allows it, or sinks them all. After a short settling time nothing is touched and
// the process's CPU time is taken over `seconds` of real time.
class CpuScenario : public QObject {
public:
    CpuScenario(CpuKind kind, double seconds, int serverPid);
    ~CpuScenario() override;

    // Runs the application's event loop to the end; 0 and the figures printed on success.
    int Run();

private:
    enum class Step { WaitForSetup, WaitForPlacing, WaitForTurn };
    void Drive();
    void PlaceHumanFleet();
    bool HitTenParts(std::string& error);
    void SinkEverything();
    void CountAnimations(CpuFigures& figures) const;
    void StartMeasuring();
    void FinishMeasuring();
    void Fail(const std::string& message);

    CpuKind kind_;
    double seconds_;
    int serverPid_;
    std::unique_ptr<TQtScheduler> scheduler_;
    std::unique_ptr<TMainForm> form_;
    QTimer driver_;
    Step step_ = Step::WaitForSetup;
    int driverTicks_ = 0;
    int settleChecks_ = 0;
    bool tailWaited_ = false;
    int exitCode_ = 0;

    double startWallMs_ = 0, startCpuMs_ = 0;
    long startWakeups_ = 0;
    long startTicks_ = 0;
    std::int64_t startServerNs_ = -1;
};

}  // namespace karvel::bench
