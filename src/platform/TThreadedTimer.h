#pragma once

#include <functional>

#include "platform/TScheduler.h"

namespace karvel {

// A periodic timer. Ticks arrive on the user-interface thread, one at a time, each inside the
// handler guard. An interval of 0 never fires. A tick may start, stop or re-arm any timer,
// itself included; changing the interval of a running timer starts the new interval from now.
class TThreadedTimer {
public:
    explicit TThreadedTimer(TScheduler& scheduler);
    ~TThreadedTimer();
    TThreadedTimer(const TThreadedTimer&) = delete;
    TThreadedTimer& operator=(const TThreadedTimer&) = delete;

    void SetOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }
    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // Stops and starts the timer: the next tick comes a full interval from now.
    void Restart();

    // True while ticks are due: enabled with a positive interval.
    bool Running() const { return enabled_ && interval_ > 0; }
    TScheduler& Scheduler() const { return scheduler_; }

    // Called by the scheduler when a tick is due.
    void Fire();

private:
    friend class TScheduler;
    void Update();

    TScheduler& scheduler_;
    std::function<void()> onTimer_;
    int interval_ = 1000;
    bool enabled_ = false;
    int slot_ = -1;
};

}  // namespace karvel
