#include "platform/TQtScheduler.h"

#include "platform/TThreadedTimer.h"

namespace karvel {

TQtScheduler::TQtScheduler() { clock_.start(); }

TQtScheduler::~TQtScheduler() {
    for (QTimer* t : timers_) delete t;
}

void TQtScheduler::Arm(TThreadedTimer& timer) {
    int& slot = SlotOf(timer);
    if (slot < 0) {
        auto* qt = new QTimer;
        qt->setTimerType(Qt::PreciseTimer);
        TThreadedTimer* target = &timer;
        QObject::connect(qt, &QTimer::timeout, qt, [target] { target->Fire(); });
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
            timers_[slot] = qt;
        } else {
            slot = static_cast<int>(timers_.size());
            timers_.push_back(qt);
        }
    }
    timers_[slot]->start(timer.Interval());
}

void TQtScheduler::Disarm(TThreadedTimer& timer) {
    const int slot = SlotOf(timer);
    if (slot >= 0) timers_[slot]->stop();
}

void TQtScheduler::Forget(TThreadedTimer& timer) {
    int& slot = SlotOf(timer);
    if (slot < 0) return;
    // The timer may be destroyed from inside its own tick: let Qt finish the signal first.
    timers_[slot]->stop();
    QObject::disconnect(timers_[slot], nullptr, nullptr, nullptr);
    timers_[slot]->deleteLater();
    timers_[slot] = nullptr;
    freeSlots_.push_back(slot);
    slot = -1;
}

}  // namespace karvel
