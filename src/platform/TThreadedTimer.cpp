#include "platform/TThreadedTimer.h"

#include "platform/HandlerGuard.h"

namespace karvel {

int& TScheduler::SlotOf(TThreadedTimer& timer) { return timer.slot_; }

TThreadedTimer::TThreadedTimer(TScheduler& scheduler) : scheduler_(scheduler) {}

TThreadedTimer::~TThreadedTimer() { scheduler_.Forget(*this); }

void TThreadedTimer::SetInterval(int milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Update();
}

void TThreadedTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
}

void TThreadedTimer::Restart() { Update(); }

void TThreadedTimer::Update() {
    if (Running()) scheduler_.Arm(*this);
    else scheduler_.Disarm(*this);
}

void TThreadedTimer::Fire() {
    if (!Running() || !onTimer_) return;
    // The handler may destroy this timer: nothing of it is touched once the handler has run.
    Guarded(onTimer_);
}

}  // namespace karvel
