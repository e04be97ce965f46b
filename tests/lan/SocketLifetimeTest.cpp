// A question the game asks inside a socket's read handler runs an event loop of its own, as a
// dialog does; whatever the peer does meanwhile must not free the socket under that handler.
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "LanCopy.h"
#include "field/FieldTypes.h"
#include "platform/HandlerGuard.h"

namespace karvel::test {
namespace {

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A copy whose questions run a modal loop until the test's condition holds.
class DialogCopy : public LanCopy {
public:
    using LanCopy::LanCopy;
    std::function<int(int kind, const QString& text)> onInfo;
    int ShowInfo(int kind, const QString& text) override {
        return onInfo ? onInfo(kind, text) : LanCopy::ShowInfo(kind, text);
    }
    void ApplyCellMove(const TCellMove& move) override {
        moves << move.row;
        LanCopy::ApplyCellMove(move);
    }
    QList<int> moves;
};

// The resident memory of this process, in KiB (0 where /proc cannot tell).
qint64 ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// A peer of raw bytes connected to a copy that listens: the copy's wait ends with it.
void ConnectRaw(LanCopy& copy, QTcpSocket& peer, quint16 port) {
    QTimer::singleShot(0, [&] { peer.connectToHost(QHostAddress::LocalHost, port); });
    copy.session->WaitForOpponent(false, QString(), QString());
}

// Runs a nested event loop, as QDialog::exec does, until done() or the time is up.
void RunDialogLoop(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // A dialog's loop runs a little longer than the event that closes it.
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(SocketLifetime, PeerThatLeavesWhileTheNewGameQuestionIsOpen) {
    const quint16 port = FreePort();
    DialogCopy slave(QStringLiteral("KarvelLanLifetime"), QStringLiteral("Bob"), port);
    slave.ChooseNetworkGame(false);
    const QString left = QStringLiteral("Your opponent left the game");

    QTcpSocket peer;
    QObject::connect(&peer, &QTcpSocket::connected, [&] { peer.write("StartNewGame=0|PlayerName=Raw|"); });
    bool asked = false;
    QPointer<QTcpSocket> accepted;
    bool aliveAfterDialog = false;
    slave.onInfo = [&](int kind, const QString& text) {
        slave.infos << text;
        if (kind != ikQuestion) return 1;
        asked = true;
        // The peer goes while the question is open.
        peer.disconnectFromHost();
        accepted = slave.session->findChild<QTcpSocket*>();
        RunDialogLoop([&] { return slave.infos.contains(left); }, 5000);
        // This question runs inside that socket's read handler: it must still be there.
        aliveAfterDialog = !accepted.isNull();
        return 7;  // No
    };
    QTimer::singleShot(0, [&] { peer.connectToHost(QHostAddress::LocalHost, port); });
    slave.controller->StartSession();  // listens modally until the peer connects

    ASSERT_TRUE(QTest::qWaitFor([&] { return asked && slave.infos.contains(left); }, 10000));
    EXPECT_TRUE(aliveAfterDialog) << "the socket was freed under its own read handler";
    // Once the handler has returned, the socket goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return accepted.isNull(); }, 2000));
    EXPECT_FALSE(slave.session->IsConnected());
    EXPECT_GE(slave.setupOpened, 1);
}

// A peer that asks for a game and then sends without end while the question is open: what waits
// unread is bounded, the connection is given up, and the copy's memory stays where it was.
TEST(SocketLifetime, FloodWhileTheNewGameQuestionIsOpenIsCutOff) {
    const quint16 port = FreePort();
    DialogCopy slave(QStringLiteral("KarvelLanFlood"), QStringLiteral("Bob"), port);
    slave.ChooseNetworkGame(false);
    QTcpSocket peer;
    ConnectRaw(slave, peer, port);
    ASSERT_TRUE(slave.session->IsConnected());

    // Whole chat lines, so that no rule about unfinished messages alone could stop them.
    QByteArray chunk;
    while (chunk.size() < 1024 * 1024) chunk += "chatmsg=Eve::" + QByteArray(200, 'x');
    constexpr qint64 kFlood = 200LL * 1024 * 1024;
    qint64 flooded = 0, before = 0, after = 0;
    bool asked = false;
    slave.onInfo = [&](int kind, const QString& text) {
        slave.infos << text;
        if (kind != ikQuestion) return 1;
        asked = true;
        before = ResidentKiB();
        // The question stays open while the peer sends, as long as it can.
        RunDialogLoop(
            [&] {
                while (peer.state() == QAbstractSocket::ConnectedState && flooded < kFlood &&
                       peer.bytesToWrite() < 4 * chunk.size()) {
                    peer.write(chunk);
                    flooded += chunk.size();
                }
                return peer.state() != QAbstractSocket::ConnectedState || flooded >= kFlood;
            },
            60000);
        after = ResidentKiB();
        return 6;  // Yes, to a peer that is gone
    };
    peer.write("StartNewGame=0|PlayerName=Eve|");
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked && !slave.loops_.size() && after > 0; }, 90000));
    std::printf("[flood] %lld MB offered during the question; resident %lld KiB before, %lld KiB after\n",
                static_cast<long long>(flooded / (1024 * 1024)), static_cast<long long>(before),
                static_cast<long long>(after));
    EXPECT_LT(flooded, kFlood) << "the copy read the whole flood";
    EXPECT_LT(after - before, 16 * 1024) << "the copy's memory grew with the flood";
    EXPECT_FALSE(slave.session->IsConnected());
    EXPECT_TRUE(slave.session->Problems().contains(QStringLiteral("more than 64 KiB without a whole message")));
    EXPECT_TRUE(slave.infos.contains(QStringLiteral("Socket error")));
    // Yes to a peer that is gone starts nothing and reports nothing more.
    EXPECT_FALSE(slave.infos.contains(QStringLiteral("No connection")));
    EXPECT_FALSE(slave.controller->RightPlayerIsNetwork());
}

// A read full of broken blocks is one error: the blocks before the first broken one are applied,
// the rest of that read is not looked at, and the next read is handled as usual.
TEST(SocketLifetime, OneBrokenReadIsOneError) {
    const quint16 port = FreePort();
    DialogCopy slave(QStringLiteral("KarvelLanBroken"), QStringLiteral("Bob"), port);
    QStringList presented;
    SetErrorPresenter([&](const QString& message) { presented << message; });
    QTcpSocket peer;
    ConnectRaw(slave, peer, port);
    ASSERT_TRUE(slave.session->IsConnected());

    QByteArray read = "<ccrdxy>Y=1|X=12|S=3|N=|O=0</ccrdxy>";
    for (int i = 0; i < 500; ++i) read += "<ccrdxy>Y=?|X=12|S=3|N=|O=0</ccrdxy>";
    read += "<ccrdxy>Y=2|X=12|S=3|N=|O=0</ccrdxy>";
    ASSERT_LT(read.size(), 60000);  // one read on loopback
    peer.write(read);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presented.isEmpty(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(presented.size(), 1);
    EXPECT_EQ(slave.moves, QList<int>{1});
    peer.write("<ccrdxy>Y=3|X=12|S=3|N=|O=0</ccrdxy>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return slave.moves.size() == 2; }, 5000));
    EXPECT_EQ(slave.moves, (QList<int>{1, 3}));
    EXPECT_EQ(presented.size(), 1);
    EXPECT_TRUE(slave.session->IsConnected());
    SetErrorPresenter(nullptr);
}

// A bare connection from someone else while this copy waits for its peer's answer: the wait goes
// on, and the answer still counts.
TEST(SocketLifetime, AStrangersConnectionLeavesTheRequestWaiting) {
    const quint16 port = FreePort();
    DialogCopy slave(QStringLiteral("KarvelLanRequest"), QStringLiteral("Bob"), port);
    QTcpSocket peer;
    ConnectRaw(slave, peer, port);
    ASSERT_TRUE(slave.session->IsConnected());

    QTcpSocket stranger;
    bool strangerShut = false;
    QObject::connect(&stranger, &QTcpSocket::disconnected, [&] { strangerShut = true; });
    bool stillWaiting = false;
    QTimer::singleShot(0, [&] {
        Guarded([&] {
            stranger.connectToHost(QHostAddress::LocalHost, port);
            RunDialogLoop([&] { return strangerShut; }, 5000);
            stillWaiting = slave.loops_.size() == 1;
            peer.write("ApprovedPlayerName=Ann|");
        });
    });
    const bool approved = slave.session->RequestNewGame(0);
    EXPECT_TRUE(strangerShut);
    EXPECT_TRUE(stillWaiting) << "the stranger's connection ended the wait";
    EXPECT_TRUE(approved);
    EXPECT_EQ(slave.session->OpponentName(), QStringLiteral("Ann"));
    EXPECT_EQ(slave.session->RefusedConnections(), 1);
}

}  // namespace
}  // namespace karvel::test
