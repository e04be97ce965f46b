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

namespace karvel::test {
namespace {

const QString kSim = QStringLiteral(KARVEL_BUILD_DIR "/bin/karvel-sim");
const QString kSkin = QStringLiteral(KARVEL_TEST_FIXTURES "/skin");

bool Run(const QStringList& command, QString* error = nullptr) {
    QProcess process;
    process.start(command.first(), command.mid(1));
    const bool ok =
        process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok && error) *error = command.join(QLatin1Char(' ')) + QStringLiteral(": ") + process.readAllStandardError();
    return ok;
}

// A namespace with one end of a veth pair in it: host 10.213.N.1, peer 10.213.N.2.
class PeerNamespace {
public:
    PeerNamespace() {
        const QString id = QString::number(getpid() % 100000);
        name_ = QStringLiteral("karvel-dl-") + id;
        host_ = QStringLiteral("kdlh") + id;
        peer_ = QStringLiteral("kdlp") + id;
        const QString net = QStringLiteral("10.213.%1.").arg(getpid() % 250);
        hostAddress_ = net + QLatin1Char('1');
        peerAddress_ = net + QLatin1Char('2');
        ok_ = Run({"ip", "netns", "add", name_}, &error_) &&
              Run({"ip", "link", "add", host_, "type", "veth", "peer", "name", peer_}, &error_) &&
              Run({"ip", "link", "set", peer_, "netns", name_}, &error_) &&
              Run({"ip", "addr", "add", hostAddress_ + "/30", "dev", host_}, &error_) &&
              Run({"ip", "link", "set", host_, "up"}, &error_) &&
              Run({"ip", "netns", "exec", name_, "ip", "addr", "add", peerAddress_ + "/30", "dev", peer_}, &error_) &&
              Run({"ip", "netns", "exec", name_, "ip", "link", "set", peer_, "up"}, &error_) &&
              Run({"ip", "netns", "exec", name_, "ip", "link", "set", "lo", "up"}, &error_);
    }
    ~PeerNamespace() {
        Run({"ip", "link", "del", host_});
        Run({"ip", "netns", "del", name_});
    }
    // The far end goes silent: nothing is closed or reset, packets just stop.
    bool Cut() { return Run({"ip", "netns", "exec", name_, "ip", "link", "set", peer_, "down"}, &error_); }

    bool ok_ = false;
    QString error_, name_, host_, peer_, hostAddress_, peerAddress_;
};

TEST(DeadLink, APeerThatFallsSilentIsReported) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
    PeerNamespace ns;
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
