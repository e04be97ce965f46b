#include "CpuScenario.h"

#include <QApplication>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "ProcessStatus.h"
#include "app/TGameController.h"
#include "app/TMainForm.h"
#include "field/FieldTypes.h"
#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"
#include "field/TPoleCell.h"
#include "network/TSettingsForm.h"
#include "platform/HandlerGuard.h"
#include "platform/TQtScheduler.h"
#include "players/TKVComputerPlayer.h"
#include "players/TKVHumanPlayer.h"

namespace karvel::bench {

namespace {

constexpr int kDriverIntervalMs = 5;
constexpr int kGiveUpTicks = 30000 / kDriverIntervalMs;
// Long enough for every hit's own sequence to end and only the steady fire to remain.
constexpr int kSettleMs = 3000;
constexpr int kHits = 10;
constexpr int kSettleCheckMs = 500;
constexpr int kMostSettleChecks = 60;
constexpr int kAnimationTailMs = 10000;

double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Usage(double& cpuMs, long& wakeups) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    wakeups = usage.ru_nvcsw;
}

template <typename Visit>
void ForEachObject(const TKVPlayer& player, Visit visit) {
    for (int slot = 0; slot <= TPlayer::MaxObjects; ++slot)
        if (TKVShipGameObject* object = player.Object(slot)) visit(*object);
}

}  // namespace

CpuScenario::CpuScenario(CpuKind kind, double seconds, int serverPid)
    : kind_(kind), seconds_(seconds), serverPid_(serverPid) {}

CpuScenario::~CpuScenario() = default;

int CpuScenario::Run() {
    scheduler_ = std::make_unique<TQtScheduler>();
    form_ = std::make_unique<TMainForm>(*scheduler_, nullptr);
    SetErrorPresenter([this](const QString& message) { Fail("game error: " + message.toStdString()); });
    if (!Guarded([this] {
            if (!form_->FormCreate()) throw std::runtime_error("another copy of the game runs in this home");
            form_->show();
        })) {
        return 1;
    }
    connect(&driver_, &QTimer::timeout, this, [this] { Guarded([this] { Drive(); }); });
    driver_.start(kDriverIntervalMs);
    QApplication::exec();
    driver_.stop();
    form_.reset();
    SetErrorPresenter(nullptr);
    return exitCode_;
}

void CpuScenario::Fail(const std::string& message) {
    std::fprintf(stderr, "karvel-window-bench: %s\n", message.c_str());
    exitCode_ = 1;
    driver_.stop();
    QApplication::exit(1);
}

void CpuScenario::Drive() {
    if (++driverTicks_ > kGiveUpTicks) {
        Fail("the game did not reach the human's turn within 30 s");
        return;
    }
    TGameController& controller = form_->Controller();
    switch (step_) {
        case Step::WaitForSetup:
            // The setup dialog runs its own modal loop, in which this timer keeps ticking.
            if (form_->SetupForm() && form_->SetupForm()->isVisible()) {
                if (kind_ == CpuKind::Setup) {
                    driver_.stop();
                    QTimer::singleShot(kSettleMs, this, [this] { Guarded([this] { StartMeasuring(); }); });
                    return;
                }
                form_->SetupForm()->OkPicButtonClick();
                step_ = Step::WaitForPlacing;
            }
            break;
        case Step::WaitForPlacing:
            if (controller.HumanPlayer().GetStage() == psSetShips) {
                // At once, before the computer is through: whoever finishes placing first shoots first.
                PlaceHumanFleet();
                step_ = Step::WaitForTurn;
            }
            break;
        case Step::WaitForTurn:
            if (controller.HumanPlayer().GetStage() == psAttack &&
                controller.ComputerPlayer().GetStage() == psWaitForEnemy) {
                driver_.stop();
                std::string error;
                if (kind_ == CpuKind::Burning && !HitTenParts(error)) {
                    Fail(error);
                    return;
                }
                if (kind_ == CpuKind::AfterGame) {
                    // The message the last shot opens is answered once it is up.
                    QTimer::singleShot(kSettleMs / 2, this, [this] {
                        if (QWidget* message = QApplication::activeModalWidget()) message->close();
                        else Fail("no \"You win\" message after the last ship sank");
                    });
                }
                QTimer::singleShot(kSettleMs, this, [this] { Guarded([this] { StartMeasuring(); }); });
                // The last shot opens "You win" in a loop of its own, in which the timers above run.
                if (kind_ == CpuKind::GameOver || kind_ == CpuKind::AfterGame)
                    QTimer::singleShot(0, this, [this] { Guarded([this] { SinkEverything(); }); });
            }
            break;
    }
}

void CpuScenario::PlaceHumanFleet() {
    TKVHumanPlayer& human = form_->Controller().HumanPlayer();
    TKVPole& field = form_->Controller().GameField();
    // Every object in turn on the first cell where it may stay; Move takes the next one itself.
    while (human.GetStage() == psSetShips && human.CurrentObject()) {
        TKVShipGameObject* object = human.CurrentObject();
        for (int row = 0; row < field.Height() && !object->IsPlaced(); ++row) {
            for (int column = 0; column < field.Width() && !object->IsPlaced(); ++column) {
                const TPoleCell* cell = field.Cell(row, column);
                if (!cell || cell->Owner() != &human || cell->Object()) continue;
                human.Move(row, column, 0);
            }
        }
        if (!object->IsPlaced()) throw std::runtime_error("the human's fleet does not fit on its area");
    }
}

bool CpuScenario::HitTenParts(std::string& error) {
    TKVHumanPlayer& human = form_->Controller().HumanPlayer();
    TKVComputerPlayer& computer = form_->Controller().ComputerPlayer();
    // Up to all but one part of every ship first, so no ship sinks and nothing but fire moves;
    // the last parts only when the fleet is too small for ten hits otherwise.
    std::vector<TPoleCell*> first, last;
    ForEachObject(computer, [&](TKVShipGameObject& ship) {
        if (ship.IsMine()) return;
        for (int part = 0; part < ship.PartCount(); ++part)
            if (TPoleCell* cell = ship.PartCell(part)) (part + 1 < ship.PartCount() ? first : last).push_back(cell);
    });
    first.insert(first.end(), last.begin(), last.end());
    if (first.size() < kHits) {
        error = "the computer's fleet has fewer than ten parts";
        return false;
    }
    for (int hit = 0; hit < kHits; ++hit) {
        const int before = computer.RemainingStrength();
        human.Move(first[hit]->Row(), first[hit]->Column(), 0);
        if (computer.RemainingStrength() >= before || human.GetStage() != psAttack) {
            error = "a shot at a ship of the computer did not hit (hit " + std::to_string(hit + 1) + ")";
            return false;
        }
    }
    return true;
}

void CpuScenario::SinkEverything() {
    TKVHumanPlayer& human = form_->Controller().HumanPlayer();
    TKVComputerPlayer& computer = form_->Controller().ComputerPlayer();
    std::vector<TPoleCell*> parts;
    ForEachObject(computer, [&](TKVShipGameObject& ship) {
        if (ship.IsMine()) return;
        for (int part = 0; part < ship.PartCount(); ++part)
            if (TPoleCell* cell = ship.PartCell(part)) parts.push_back(cell);
    });
    for (TPoleCell* cell : parts)
        if (human.GetStage() == psAttack) human.Move(cell->Row(), cell->Column(), 0);
}

void CpuScenario::CountAnimations(CpuFigures& figures) const {
    for (const TKVPlayer* player : {static_cast<const TKVPlayer*>(&form_->Controller().HumanPlayer()),
                                    static_cast<const TKVPlayer*>(&form_->Controller().ComputerPlayer())}) {
        ForEachObject(*player, [&](TKVShipGameObject& object) {
            for (int part = 0; part < object.PartCount(); ++part)
                if (!object.IsMine() && object.PartTimerRunning(part)) ++figures.burningParts;
            if (object.IsAnimating()) ++figures.animatedObjects;
        });
    }
}

void CpuScenario::StartMeasuring() {
    // After the last ship sank, its animation plays out first: then nothing moves any more.
    if (kind_ == CpuKind::GameOver || kind_ == CpuKind::AfterGame) {
        CpuFigures now;
        CountAnimations(now);
        if (now.animatedObjects > 0 && ++settleChecks_ < kMostSettleChecks) {
            QTimer::singleShot(kSettleCheckMs, this, [this] { Guarded([this] { StartMeasuring(); }); });
            return;
        }
        // The splashes and blasts of the last shots are no ship objects: they end within seconds.
        if (!tailWaited_) {
            tailWaited_ = true;
            QTimer::singleShot(kAnimationTailMs, this, [this] { Guarded([this] { StartMeasuring(); }); });
            return;
        }
    }
    startServerNs_ = serverPid_ > 0 ? ProcessStatus::CpuNanoseconds(serverPid_) : -1;
    Usage(startCpuMs_, startWakeups_);
    startTicks_ = ProcessStatus::CpuTicks(getpid());
    startWallMs_ = MonotonicMs();
    QTimer::singleShot(static_cast<int>(seconds_ * 1000), Qt::PreciseTimer, this,
                       [this] { Guarded([this] { FinishMeasuring(); }); });
}

void CpuScenario::FinishMeasuring() {
    CpuFigures figures;
    double cpuMs = 0;
    long wakeups = 0;
    Usage(cpuMs, wakeups);
    figures.wallMs = MonotonicMs() - startWallMs_;
    figures.cpuMs = cpuMs - startCpuMs_;
    figures.wakeups = wakeups - startWakeups_;
    figures.ticks = ProcessStatus::CpuTicks(getpid()) - startTicks_;
    if (startServerNs_ >= 0) {
        const std::int64_t serverNs = ProcessStatus::CpuNanoseconds(serverPid_);
        if (serverNs >= 0) figures.serverCpuMs = static_cast<double>(serverNs - startServerNs_) / 1e6;
    }
    CountAnimations(figures);
    std::printf("RESULT wall_ms=%.1f cpu_ms=%.3f server_cpu_ms=%.3f wakeups=%ld burning=%d animated=%d ticks=%ld\n",
                figures.wallMs, figures.cpuMs, figures.serverCpuMs, figures.wakeups, figures.burningParts,
                figures.animatedObjects, figures.ticks);
    std::fflush(stdout);
    QApplication::exit(0);
}

}  // namespace karvel::bench
