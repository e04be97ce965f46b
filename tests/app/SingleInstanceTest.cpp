/*
 * Tests the single-instance guard over real local sockets inside one process, where several guards
 * with the same title stand for several starts of the program. The first to call TryBecomeFirst()
 * listens on the title's socket; a later one gets false, and the first one's show callback runs.
 * That callback arrives through the event loop, so the tests wait for it with a time limit instead
 * of checking at once.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "AppTestSupport.h"
#include "app/TSingleInstance.h"

using namespace karvel;

namespace {

// A title of this test run only, so a game the developer is playing is never disturbed.
QString TestTitle(const char* what) {
    // For example, "pair" in process 1234 gives "KarvelTest-pair-1234".
    return QStringLiteral("KarvelTest-%1-%2").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid());
}

// Runs the event loop until the condition holds; socket events are real, not game timers.
template <class Condition>
bool ProcessUntil(Condition condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met by the last round of events counts even
    // if the five seconds are over.
    return condition();
}

// What a killed copy leaves behind: a bound socket file that nobody listens on.
void LeaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    // Strictly less, to leave room for the closing zero byte, which the zeroed structure already
    // supplies.
    ASSERT_LT(size_t(bytes.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, bytes.constData(), bytes.size());
    // Binding creates the file, and without listen() a connection to it is refused. Closing the
    // descriptor does not remove the file, which is exactly the leftover wanted.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << std::strerror(errno);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

}  // namespace

TEST(TSingleInstance, TheSecondCopyAsksTheFirstToShowAndStandsDown) {
    test::EnsureApplication();
    const QString title = TestTitle("pair");
    int shown = 0;
    TSingleInstance first(title);
    first.SetOnShowRequest([&] { ++shown; });
    ASSERT_TRUE(first.TryBecomeFirst());
    EXPECT_TRUE(first.IsListening());
    EXPECT_TRUE(first.TryBecomeFirst()) << "asking again changes nothing";

    {
        // Scoped so that the second guard is gone before the third starts; its end must not
        // disturb the first one's socket.
        TSingleInstance second(title);
        bool secondShown = false;
        second.SetOnShowRequest([&] { secondShown = true; });
        EXPECT_FALSE(second.TryBecomeFirst());
        EXPECT_FALSE(second.IsListening());
        EXPECT_TRUE(ProcessUntil([&] { return shown == 1; }));
        // The request has to reach the running copy, not the callback of the guard that sent it.
        EXPECT_FALSE(secondShown);
    }
    // A third start later finds the first copy just the same.
    TSingleInstance third(title);
    EXPECT_FALSE(third.TryBecomeFirst());
    EXPECT_TRUE(ProcessUntil([&] { return shown == 2; }));
    EXPECT_EQ(first.SocketPath(), third.SocketPath());
}

TEST(TSingleInstance, AStaleSocketOfAKilledCopyIsTakenOver) {
    test::EnsureApplication();
    const QString title = TestTitle("stale");
    const QString path = TSingleInstance::SocketPathFor(title);
    LeaveStaleSocket(path);

    TSingleInstance first(title);
    int shown = 0;
    first.SetOnShowRequest([&] { ++shown; });
    ASSERT_TRUE(first.TryBecomeFirst());
    EXPECT_TRUE(first.IsListening());

    // Becoming first is not enough: a further start shows that the socket taken over really
    // accepts requests.
    TSingleInstance second(title);
    EXPECT_FALSE(second.TryBecomeFirst());
    EXPECT_TRUE(ProcessUntil([&] { return shown == 1; }));
}

TEST(TSingleInstance, TheSocketIsPerUserAndGoneAfterACleanExit) {
    test::EnsureApplication();
    const QString title = TestTitle("exit");
    const QString path = TSingleInstance::SocketPathFor(title);
    // The user id at the end keeps two users of one machine from sharing a socket.
    EXPECT_TRUE(path.endsWith(QStringLiteral("-%1").arg(getuid()))) << path.toStdString();
    EXPECT_FALSE(TSingleInstance::SocketPathFor(QStringLiteral("a/../b")).section('/', -1).contains(".."));
    {
        TSingleInstance first(title);
        ASSERT_TRUE(first.TryBecomeFirst());
        const QFileInfo socket(path);
        ASSERT_TRUE(socket.exists());
        EXPECT_FALSE(socket.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther));
    }
    // The guard's destructor has removed the file, so the next start finds no leftover to take
    // over.
    EXPECT_FALSE(QFileInfo::exists(path));
    TSingleInstance next(title);
    EXPECT_TRUE(next.TryBecomeFirst());
}

TEST(TSingleInstance, OtherTalkOnTheSocketShowsNothing) {
    test::EnsureApplication();
    const QString title = TestTitle("talk");
    TSingleInstance first(title);
    int shown = 0;
    first.SetOnShowRequest([&] { ++shown; });
    ASSERT_TRUE(first.TryBecomeFirst());

    QLocalSocket stranger;
    stranger.connectToServer(first.SocketPath());
    ASSERT_TRUE(stranger.waitForConnected(1000));
    // The first line is not a show request, and the 500 bytes after it never end in a newline.
    stranger.write(QByteArray("hello\n") + QByteArray(500, 'x'));
    stranger.flush();
    // Waiting for the disconnect first means the listener has dealt with this connection before
    // the counter is checked.
    EXPECT_TRUE(ProcessUntil([&] { return stranger.state() == QLocalSocket::UnconnectedState; }))
        << "an overlong request is cut off";
    EXPECT_EQ(shown, 0);
}
