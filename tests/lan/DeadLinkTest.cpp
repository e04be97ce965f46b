// A peer whose link dies without a close or a reset (a cable pulled) is noticed: the copy is told
// instead of waiting for ever. The peer runs in a network namespace of the test's own, behind a
// veth pair whose far end the test takes down. Needs root and iproute2; skips without them.
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include "LanCopy.h"
#include "PeerNamespace.h"

namespace karvel::test {
namespace {

const QString kSim = QStringLiteral(KARVEL_BUILD_DIR "/bin/karvel-sim");
const QString kSkin = QStringLiteral(KARVEL_TEST_FIXTURES "/skin");

TEST(DeadLink, APeerThatFallsSilentIsReported) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
    PeerNamespace ns(QStringLiteral("dl"), QStringLiteral("10.213."));
    if (!ns.ok_) GTEST_SKIP() << "no network namespace here: " << ns.error_.toStdString();

    QTcpServer probe;
    probe.listen(QHostAddress(ns.hostAddress_), 0);
    const quint16 port = probe.serverPort();
    probe.close();
    LanCopy slave(QStringLiteral("KarvelDeadLink"), QStringLiteral("Bob"), port);
    slave.session->SetEndpoint(port, QHostAddress(ns.hostAddress_));
    slave.session->SetKeepAlive({1, 1, 2});
    slave.ChooseNetworkGame(false);

    // The peer asks for the game from inside the namespace.
    QProcess peer;
    peer.start(QStringLiteral("ip"),
               {"netns", "exec", ns.name_, kSim, "--skin", kSkin, "--left-level", "1", "--peer-connect",
                ns.hostAddress_ + ":" + QString::number(port), "--name", "Ann"});
    ASSERT_TRUE(peer.waitForStarted());
    slave.controller->StartSession();  // listens until the peer connects
    ASSERT_TRUE(QTest::qWaitFor([&] { return slave.controller->RightPlayerIsNetwork(); }, 15000))
        << "the game did not start: " << slave.infos.join(QStringLiteral(" | ")).toStdString();
    const int toldBefore = slave.setupOpened;

    ASSERT_TRUE(ns.Cut()) << ns.error_.toStdString();
    // One idle second and two unanswered probes a second apart; without them this waits for ever.
    EXPECT_TRUE(QTest::qWaitFor([&] { return slave.setupOpened > toldBefore; }, 15000))
        << "a silent peer was never noticed";
    EXPECT_FALSE(slave.session->IsConnected());
    const QStringList told = slave.infos;
    EXPECT_TRUE(told.contains(QStringLiteral("Your opponent left the game")) ||
                told.contains(QStringLiteral("Socket error")))
        << told.join(QStringLiteral(" | ")).toStdString();
    std::printf("[dead link] the player was told: %s\n", qPrintable(told.join(QStringLiteral(" | "))));
    peer.kill();
    peer.waitForFinished(5000);
}

}  // namespace
}  // namespace karvel::test
