#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <vector>

#include "platform/TScheduler.h"

namespace karvel {

// Real time: each timer rides on a QTimer of the thread that owns this scheduler.
class TQtScheduler : public TScheduler {
public:
    TQtScheduler();
    ~TQtScheduler() override;

    qint64 Now() const override { return clock_.elapsed(); }

protected:
    void Arm(TThreadedTimer& timer) override;
    void Disarm(TThreadedTimer& timer) override;
    void Forget(TThreadedTimer& timer) override;

private:
    QElapsedTimer clock_;
    std::vector<QTimer*> timers_;  // by slot; owned, freed with deleteLater
    std::vector<int> freeSlots_;
};

}  // namespace karvel
