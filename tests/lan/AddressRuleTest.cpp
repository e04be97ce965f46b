// The address rule that tells a LAN game from an Internet one, on a real connection: the peer runs in
// a network namespace of the test's own. Needs root and iproute2; skips without them.
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include "LanCopy.h"
#include "PeerNamespace.h"

namespace karvel::test {
namespace {

const QString kSim = QStringLiteral(KARVEL_BUILD_DIR "/bin/karvel-sim");
const QString kSkin = QStringLiteral(KARVEL_TEST_FIXTURES "/skin");

// The address rule on the addresses of a real connection over a private LAN prefix, accepted by a
// copy that listens on every address as the game does: the peer's approval of a game turns the
// computer game into a LAN game, not an Internet one.
TEST(AddressRule, AnApprovalOverAPrivateLanMakesALanGame) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
    // 10.168.x.x counts as a LAN when both ends share it, and is rarely a real network's prefix.
    PeerNamespace ns(QStringLiteral("ar"), QStringLiteral("10.168."));
    if (!ns.ok_) GTEST_SKIP() << "no network namespace here: " << ns.error_.toStdString();

    QTcpServer probe;
    probe.listen(QHostAddress(ns.hostAddress_), 0);
    const quint16 port = probe.serverPort();
    probe.close();
    LanCopy copy(QStringLiteral("KarvelAddressRule"), QStringLiteral("Bob"), port);
    copy.session->SetEndpoint(port, QHostAddress::Any);
    ASSERT_EQ(copy.settings->RightPlayerType(), 1);
    // Playing the computer, waiting for a peer in the background.
    copy.session->WaitForOpponent(true, QString(), QString());

    QProcess peer;
    peer.start(QStringLiteral("ip"),
               {"netns", "exec", ns.name_, kSim, "--skin", kSkin, "--left-level", "1", "--peer-connect",
                ns.hostAddress_ + ":" + QString::number(port), "--name", "Ann"});
    ASSERT_TRUE(peer.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy.controller->RightPlayerIsNetwork(); }, 15000))
        << "the game did not start: " << copy.infos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(copy.settings->RightPlayerType(), 2);
    EXPECT_EQ(copy.settings->IsInternet(), 0);
    peer.kill();
    peer.waitForFinished(5000);
}

}  // namespace
}  // namespace karvel::test
