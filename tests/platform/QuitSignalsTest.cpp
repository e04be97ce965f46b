// The quit signals reach the event loop, never run game code in the handler, give the previous
// handlers back, and leave a forked child to die of them.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/TQuitSignals.h"

using namespace karvel;

namespace {

std::unique_ptr<QCoreApplication> Application() {
    static int argc = 1;
    static char arg0[] = "test";
    static char* argv[] = {arg0, nullptr};
    if (QCoreApplication::instance()) return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

template <class Condition>
bool WaitFor(Condition done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

int seenByPrevious = 0;
extern "C" void Previous(int signal) { seenByPrevious = signal; }

}  // namespace

TEST(TQuitSignals, EachSignalReachesTheLoopAndThePreviousHandlersComeBack) {
    const auto app = Application();
    for (const int signal : TQuitSignals::kSignals) ::signal(signal, Previous);
    {
        TQuitSignals quit;
        ASSERT_TRUE(quit.IsInstalled());
        EXPECT_FALSE(TQuitSignals().IsInstalled()) << "one at a time";
        std::vector<int> received;
        QObject::connect(&quit, &TQuitSignals::Received, [&](int signal) { received.push_back(signal); });
        for (const int signal : TQuitSignals::kSignals) ::raise(signal);
        EXPECT_TRUE(received.empty()) << "nothing runs inside the handler";
        ASSERT_TRUE(WaitFor([&] { return received.size() == TQuitSignals::kSignals.size(); }));
        EXPECT_EQ(received, std::vector<int>(TQuitSignals::kSignals.begin(), TQuitSignals::kSignals.end()));
        EXPECT_EQ(quit.ReceivedSignal(), SIGTERM);
        EXPECT_EQ(seenByPrevious, 0);
    }
    ::raise(SIGHUP);
    EXPECT_EQ(seenByPrevious, SIGHUP);
    for (const int signal : TQuitSignals::kSignals) ::signal(signal, SIG_DFL);
}

TEST(TQuitSignals, AForkedChildDiesOfTheSignal) {
    const auto app = Application();
    TQuitSignals quit;
    ASSERT_TRUE(quit.IsInstalled());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::raise(SIGTERM);
        ::_exit(0);  // reached only if the signal was swallowed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    QCoreApplication::processEvents();
    EXPECT_EQ(quit.ReceivedSignal(), 0) << "the parent was not asked to end";
}
