// The peer session's Internet paths: the waits start or stop the matchmaking poll, an unreachable
// opponent is invited, a connected peer withdraws this player from the server, and a session that
// turns to the computer either waits on in the background or withdraws.
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "InternetTestSupport.h"
#include "network/matchmaking/TMatchmaker.h"
#include "network/matchmaking/TMatchmakerHost.h"
#include "network/peer/TPeerSession.h"
#include "network/peer/TPeerSessionHost.h"
#include "platform/TVirtualScheduler.h"

namespace karvel::test {
namespace {

class Copy : public TPeerSessionHost, public TMatchmakerHost {
public:
    Copy() : port(UnusedPort()), session(*this), matchmaker(*this, scheduler, folder.path()) {
        session.SetMatchmaker(&matchmaker);
        session.SetEndpoint(port, QHostAddress::LocalHost);
        matchmaker.SetAddressSource([] { return std::optional<QStringList>(QStringList{"10.0.0.7"}); });
    }
    int ShowInfo(int kind, const QString& text) override {
        infos << QString::number(kind) + ":" + text;
        return 6;
    }
    void OpenSetup() override { ++setupOpened; }
    int RightPlayerType() const override { return rightPlayerType; }
    QString PlayerName() const override { return "Ann"; }
    bool IsInternet() const override { return internet; }
    void SwitchToNetworkGame(int, int) override {}
    void StartApprovedGame(const QString&, int) override {}
    void SetApprovedOpponentName(const QString&) override {}
    void QuickNewGame() override {}
    void ApplyCellMove(const TCellMove&) override {}
    void PeerPlacementDone(bool) override {}
    void SetFirstShotRule(bool, bool) override {}
    void ChatLineArrived(const QString&) override {}
    int RunModalWait() override {
        QEventLoop loop;
        loops.push_back(&loop);
        if (duringWait) QTimer::singleShot(0, &loop, duringWait);
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(-1); });  // a wait that never ends fails the test
        const int result = loop.exec();
        loops.pop_back();
        results.push_back(result);
        return result;
    }
    void EndModalWait(int result) override {
        if (!loops.empty()) loops.back()->exit(result);
    }
    void ShowWindow() override {}
    void HideWindow() override {}

    int GameType() const override { return 0; }
    bool AvailableForInternet() const override { return rightPlayerType == 1; }
    bool IsMaster() const override { return false; }
    bool HasGameType(int) const override { return true; }
    QString ServerAddress() const override { return QString::fromLatin1(server.Url("")); }
    int HaveIP() const override { return 0; }
    THttpProxy Proxy() const override { return {}; }
    int LocalClientPort() const override { return session.ClientLocalPort(); }
    TPlayerListView* PlayerListView() override { return nullptr; }
    void AcceptInvitation(const TInvitation&) override {}
    void StopWaitingForPeer() override { session.EndWaiting(); }
    void ShowMatchmakingStatus(const QString&) override {}

    // Runs events until the server saw `count` requests or a second passed.
    void AwaitRequests(int count) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (server.Seen().size() >= count) loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QByteArray Body(int index) const { return server.Seen().value(index).body; }

    quint16 port;
    QTemporaryDir folder;
    THttpFake server;
    TVirtualScheduler scheduler;
    TPeerSession session;
    TMatchmaker matchmaker;
    std::vector<QEventLoop*> loops;
    std::vector<int> results;
    std::function<void()> duringWait;
    QStringList infos;
    int setupOpened = 0, rightPlayerType = 2;
    bool internet = true;
};

TEST(InternetSession, AWaitingSlavePollsUntilAPeerConnectsThenWithdraws) {
    Copy copy;
    QTcpSocket peer;
    bool pollStarted = false;
    copy.duringWait = [&] {
        pollStarted = copy.matchmaker.WaitingTimer().Enabled() &&
                      copy.matchmaker.WaitingTimer().Interval() == TMatchmaker::kFirstPollMs;
        // One poll in game time, then a searcher that saw have-IP 1 connects.
        copy.scheduler.AdvanceBy(TMatchmaker::kFirstPollMs);
        peer.connectToHost(QHostAddress::LocalHost, copy.port);
    };
    copy.session.StartSession(false, true, QString(), QString());
    EXPECT_TRUE(pollStarted);
    ASSERT_EQ(copy.results, std::vector<int>{1});
    EXPECT_TRUE(copy.session.IsConnected());
    copy.AwaitRequests(2);
    ASSERT_EQ(copy.server.Seen().size(), 2);
    EXPECT_TRUE(copy.Body(0).startsWith("g=Karvel&t=wait&n=Ann&"));
    EXPECT_TRUE(copy.Body(1).startsWith("g=Karvel&t=del&n=Ann&"));
    EXPECT_TRUE(copy.Body(1).endsWith("&deltype=1&haveip=0\r\n"));
    EXPECT_FALSE(copy.matchmaker.WaitingTimer().Enabled());
    EXPECT_TRUE(copy.infos.isEmpty());
}

TEST(InternetSession, AnUnreachableOpponentIsInvitedAndALanWaitStopsThePoll) {
    Copy copy;
    copy.duringWait = [&] { copy.session.Cancel(); };
    copy.session.StartSession(true, false, "10.0.0.9", "Bob");
    ASSERT_EQ(copy.server.Seen().size(), 1);
    EXPECT_EQ(copy.Body(0), "g=Karvel&t=nc&n=Ann&ip=10.0.0.7&gt=0&p=-1&nip=10.0.0.9&nn=Bob&haveip=0\r\n");
    EXPECT_FALSE(copy.matchmaker.WaitingTimer().Enabled());
    EXPECT_EQ(copy.results, std::vector<int>{2});

    copy.matchmaker.StartWaiting();
    copy.internet = false;
    copy.session.StartSession(false, true, QString(), QString());
    EXPECT_FALSE(copy.matchmaker.WaitingTimer().Enabled());
    EXPECT_EQ(copy.server.Seen().size(), 1);
}

TEST(InternetSession, TurningToTheComputerWaitsInTheBackgroundOrWithdraws) {
    Copy copy;
    copy.rightPlayerType = 1;
    copy.session.LeaveSession(true);
    EXPECT_TRUE(copy.session.Listening());
    EXPECT_TRUE(copy.matchmaker.WaitingTimer().Enabled());
    EXPECT_TRUE(copy.results.empty());  // no modal wait in the background
    copy.scheduler.AdvanceBy(TMatchmaker::kFirstPollMs);
    ASSERT_EQ(copy.server.Seen().size(), 1);
    EXPECT_TRUE(copy.Body(0).startsWith("g=Karvel&t=wait&"));

    copy.session.LeaveSession(false);
    EXPECT_FALSE(copy.session.Listening());
    ASSERT_EQ(copy.server.Seen().size(), 2);
    EXPECT_TRUE(copy.Body(1).endsWith("&deltype=d&haveip=0\r\n"));
    // Not waiting any more: nothing to withdraw.
    copy.session.LeaveSession(false);
    EXPECT_EQ(copy.server.Seen().size(), 2);
}

// The game's end message opens inside the read handler of the last move. The peer leaves while it is
// open, and the player (from the setup, or an accepted invitation) connects to the next opponent: that
// opponent's approval must be read, although the old connection's handler is still below the message.
class CopyWithEndMessage : public Copy {
public:
    void ChatLineArrived(const QString& line) override {
        if (line != "Bob::you lose" || !whileMessageOpen) return;
        QEventLoop message;
        QTimer::singleShot(0, &message, [&] {
            whileMessageOpen();
            message.quit();
        });
        message.exec();
    }
    std::function<void()> whileMessageOpen;
};

TEST(InternetSession, ANewPeersApprovalIsReadWhileTheOldPeersMessageIsOpen) {
    CopyWithEndMessage copy;
    QTcpServer peers;
    ASSERT_TRUE(peers.listen(QHostAddress::LocalHost, copy.port));
    std::vector<QTcpSocket*> accepted;
    QObject::connect(&peers, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = peers.nextPendingConnection()) {
            accepted.push_back(socket);
            // The second opponent approves the game it is asked for.
            if (accepted.size() == 2)
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (socket->readAll().contains("StartNewGame=")) socket->write("ApprovedPlayerName=Cid|");
                });
        }
    });
    auto awaitAccepted = [&](size_t count) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (accepted.size() >= count) loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        return accepted.size() >= count;
    };

    copy.session.ConnectToOpponent("127.0.0.1");
    ASSERT_TRUE(copy.session.IsConnected());
    ASSERT_TRUE(awaitAccepted(1));

    bool approved = false, messageClosed = false;
    copy.whileMessageOpen = [&] {
        struct Close {
            bool& closed;
            ~Close() { closed = true; }
        } close{messageClosed};
        accepted[0]->abort();  // the old peer is gone
        QEventLoop gone;
        QTimer::singleShot(200, &gone, &QEventLoop::quit);
        gone.exec();
        copy.session.ConnectToOpponent("127.0.0.1");
        if (!awaitAccepted(2) || !copy.session.IsConnected()) return;
        approved = copy.session.RequestNewGame(0);
    };
    accepted[0]->write("chatmsg=Bob::you lose");
    QEventLoop play;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &play, [&] {
        if (messageClosed) play.quit();
    });
    poll.start(5);
    QTimer::singleShot(8000, &play, &QEventLoop::quit);
    play.exec();

    EXPECT_TRUE(approved);
    EXPECT_EQ(copy.session.OpponentName(), "Cid");
    // The connection wait, then the new game's wait ended by the approval (not by the time limit).
    EXPECT_EQ(copy.results.back(), 1);
    EXPECT_TRUE(copy.infos.contains("2:Your opponent left the game"));
}

}  // namespace
}  // namespace karvel::test
