#include "platform/TVirtualScheduler.h"

#include <algorithm>

#include "platform/TThreadedTimer.h"

namespace karvel {

TVirtualScheduler::TVirtualScheduler() {
    slots_.reserve(1024);
    freeSlots_.reserve(1024);
    heap_.reserve(4096);
}

bool TVirtualScheduler::Later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

int TVirtualScheduler::SlotFor(TThreadedTimer& timer) {
    int& slot = SlotOf(timer);
    if (slot >= 0) return slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].timer = &timer;
    return slot;
}

void TVirtualScheduler::Push(qint64 due, int slot) {
    heap_.push_back({due, sequence_++, slot, slots_[slot].generation});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void TVirtualScheduler::Arm(TThreadedTimer& timer) {
    const int slot = SlotFor(timer);
    ++slots_[slot].generation;  // any entry already queued for it is now stale
    Push(now_ + timer.Interval(), slot);
}

void TVirtualScheduler::Disarm(TThreadedTimer& timer) {
    const int slot = SlotOf(timer);
    if (slot >= 0) ++slots_[slot].generation;
}

void TVirtualScheduler::Forget(TThreadedTimer& timer) {
    int& slot = SlotOf(timer);
    if (slot < 0) return;
    ++slots_[slot].generation;
    slots_[slot].timer = nullptr;
    freeSlots_.push_back(slot);
    slot = -1;
}

void TVirtualScheduler::DropStale() {
    while (!heap_.empty()) {
        const Entry& top = heap_.front();
        const Slot& s = slots_[top.slot];
        if (s.timer && s.generation == top.generation) return;
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        heap_.pop_back();
    }
}

qint64 TVirtualScheduler::NextDue() {
    DropStale();
    return heap_.empty() ? -1 : heap_.front().due;
}

void TVirtualScheduler::FireTop() {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    const Entry entry = heap_.back();
    heap_.pop_back();
    TThreadedTimer* timer = slots_[entry.slot].timer;
    now_ = std::max(now_, entry.due);
    // Queue the next tick before running this one, so the handler may stop or re-arm the timer.
    Push(entry.due + timer->Interval(), entry.slot);
    ++ticksFired_;
    timer->Fire();
}

bool TVirtualScheduler::Step() {
    if (NextDue() < 0) return false;
    FireTop();
    return true;
}

void TVirtualScheduler::AdvanceTo(qint64 time) {
    for (;;) {
        const qint64 due = NextDue();
        if (due < 0 || due > time) break;
        FireTop();
    }
    now_ = std::max(now_, time);
}

void TVirtualScheduler::AdvanceBy(qint64 milliseconds) { AdvanceTo(now_ + milliseconds); }

}  // namespace karvel
