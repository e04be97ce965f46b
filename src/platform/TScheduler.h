#pragma once

#include <QtGlobal>

namespace karvel {

class TThreadedTimer;

// The clock and tick source behind every TThreadedTimer. The application runs on TQtScheduler;
// tests and karvel-sim run on TVirtualScheduler, where hours of game time pass in milliseconds.
class TScheduler {
public:
    virtual ~TScheduler() = default;

    // Milliseconds since the scheduler started; monotonic, never wraps.
    virtual qint64 Now() const = 0;

protected:
    friend class TThreadedTimer;
    // The timer's interval starts anew from Now().
    virtual void Arm(TThreadedTimer& timer) = 0;
    virtual void Disarm(TThreadedTimer& timer) = 0;
    // The timer is being destroyed; no reference to it may remain.
    virtual void Forget(TThreadedTimer& timer) = 0;

    // Schedulers keep their own bookkeeping in the timer.
    static int& SlotOf(TThreadedTimer& timer);
};

}  // namespace karvel
