#pragma once

#include <cstdint>
#include <vector>

#include "platform/TScheduler.h"

namespace karvel {

// Virtual time for tests and simulation: nothing happens until the owner advances the clock; then
// every due tick runs in time order on the calling thread; ticks due at the same time run in the
// order they were queued (a periodic tick is queued when the previous one fires).
// After warm-up it allocates nothing per tick.
class TVirtualScheduler : public TScheduler {
public:
    TVirtualScheduler();

    qint64 Now() const override { return now_; }

    // Runs every tick due up to Now() + milliseconds, then sets the clock there.
    void AdvanceBy(qint64 milliseconds);
    void AdvanceTo(qint64 time);
    // Runs the next due tick, moving the clock to its time. False when no timer is running.
    bool Step();
    // The time of the next due tick, or -1 when no timer is running.
    qint64 NextDue();
    // Number of ticks fired so far.
    std::uint64_t TicksFired() const { return ticksFired_; }

protected:
    void Arm(TThreadedTimer& timer) override;
    void Disarm(TThreadedTimer& timer) override;
    void Forget(TThreadedTimer& timer) override;

private:
    struct Slot {
        TThreadedTimer* timer = nullptr;
        std::uint32_t generation = 0;
    };
    struct Entry {
        qint64 due;
        std::uint64_t sequence;
        int slot;
        std::uint32_t generation;
    };
    static bool Later(const Entry& a, const Entry& b);

    int SlotFor(TThreadedTimer& timer);
    void Push(qint64 due, int slot);
    void DropStale();
    void FireTop();

    qint64 now_ = 0;
    std::uint64_t sequence_ = 0;
    std::uint64_t ticksFired_ = 0;
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::vector<Entry> heap_;
};

}  // namespace karvel
