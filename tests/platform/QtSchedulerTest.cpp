#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "platform/TQtScheduler.h"
#include "platform/TThreadedTimer.h"

using namespace karvel;

// The real scheduler rides on the event loop; short intervals keep this quick.
TEST(TQtScheduler, TicksOnTheEventLoopAndATickMayStopAndDestroyItsTimer) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0};
    QCoreApplication app(argc, argv);
    TQtScheduler scheduler;
    int periodic = 0;
    TThreadedTimer repeat(scheduler);
    repeat.SetInterval(1);
    repeat.SetOnTimer([&] {
        if (++periodic == 3) repeat.SetEnabled(false);
    });
    repeat.SetEnabled(true);

    int once = 0;
    auto* doomed = new TThreadedTimer(scheduler);
    doomed->SetInterval(2);
    doomed->SetOnTimer([&] {
        ++once;
        delete doomed;
    });
    doomed->SetEnabled(true);

    TThreadedTimer never(scheduler);
    int zero = 0;
    never.SetInterval(0);
    never.SetOnTimer([&] { ++zero; });
    never.SetEnabled(true);

    QElapsedTimer wall;
    wall.start();
    while ((periodic < 3 || once < 1) && wall.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(periodic, 3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(zero, 0);
    EXPECT_GE(scheduler.Now(), 2);
}
