// A question the game asks inside a socket's read handler runs an event loop of its own, as a
// dialog does; whatever the peer does meanwhile must not free the socket under that handler.
#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "LanCopy.h"
#include "field/FieldTypes.h"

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
};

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

}  // namespace
}  // namespace karvel::test
