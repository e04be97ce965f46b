#include <gtest/gtest.h>
#include <vector>

#include "platform/HandlerGuard.h"
#include "platform/TThreadedTimer.h"
#include "platform/TVirtualScheduler.h"

using namespace karvel;

namespace {

struct VirtualScheduler : ::testing::Test {
    TVirtualScheduler clock;
    std::vector<std::pair<char, qint64>> log;

    void Track(TThreadedTimer& timer, char name) {
        timer.SetOnTimer([this, &timer, name] { log.emplace_back(name, timer.Scheduler().Now()); });
    }
};

}  // namespace

TEST_F(VirtualScheduler, PeriodicTicksRunInTimeOrderWithTiesInQueueingOrder) {
    TThreadedTimer a(clock), b(clock);
    Track(a, 'a');
    Track(b, 'b');
    a.SetInterval(100);
    b.SetInterval(150);
    a.SetEnabled(true);
    b.SetEnabled(true);
    clock.AdvanceBy(300);
    const std::vector<std::pair<char, qint64>> expected{{'a', 100}, {'b', 150}, {'a', 200}, {'b', 300}, {'a', 300}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(clock.Now(), 300);
}

TEST_F(VirtualScheduler, ZeroIntervalNeverFiresAndDisabledTimerIsSilent) {
    TThreadedTimer zero(clock), off(clock);
    Track(zero, 'z');
    Track(off, 'o');
    zero.SetInterval(0);
    zero.SetEnabled(true);
    off.SetInterval(10);
    clock.AdvanceBy(10000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(clock.NextDue(), -1);
    EXPECT_FALSE(clock.Step());
}

TEST_F(VirtualScheduler, TickMayStopReArmAndRetimeTimersIncludingItself) {
    TThreadedTimer self(clock), other(clock);
    int selfTicks = 0;
    self.SetInterval(1500);
    self.SetOnTimer([&] {
        ++selfTicks;
        log.emplace_back('s', clock.Now());
        if (selfTicks == 1) self.SetInterval(100);  // 1500 to the first tick, then 100
        if (selfTicks == 3) {
            self.SetEnabled(false);
            other.SetEnabled(true);
        }
    });
    Track(other, 'o');
    other.SetInterval(50);
    self.SetEnabled(true);
    clock.AdvanceBy(1760);
    const std::vector<std::pair<char, qint64>> expected{{'s', 1500}, {'s', 1600}, {'s', 1700}, {'o', 1750}};
    EXPECT_EQ(log, expected);
}

TEST_F(VirtualScheduler, RestartCountsTheIntervalFromNow) {
    TThreadedTimer t(clock);
    Track(t, 't');
    t.SetInterval(100);
    t.SetEnabled(true);
    clock.AdvanceBy(80);
    t.Restart();
    clock.AdvanceBy(100);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, 180);
}

TEST_F(VirtualScheduler, TimerDestroyedInItsOwnTickLeavesNoDanglingTick) {
    auto* doomed = new TThreadedTimer(clock);
    int ticks = 0;
    doomed->SetInterval(10);
    doomed->SetOnTimer([&] {
        ++ticks;
        delete doomed;
    });
    doomed->SetEnabled(true);
    clock.AdvanceBy(100);
    EXPECT_EQ(ticks, 1);
}

TEST_F(VirtualScheduler, ErrorInATickIsPresentedAndEndsOnlyThatTick) {
    std::vector<QString> shown;
    SetErrorPresenter([&](const QString& m) { shown.push_back(m); });
    TThreadedTimer t(clock);
    int ticks = 0;
    t.SetInterval(10);
    t.SetOnTimer([&] {
        ++ticks;
        throw EListError(0);
    });
    t.SetEnabled(true);
    clock.AdvanceBy(30);
    SetErrorPresenter(nullptr);
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], QStringLiteral("List index out of bounds (0)"));
}
