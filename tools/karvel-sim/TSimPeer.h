#pragma once

#include <QEventLoop>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "SimOptions.h"
#include "network/matchmaking/TMatchmakerHost.h"
#include "network/peer/TPeerSession.h"
#include "network/peer/TPeerSessionHost.h"
#include "platform/TGameRandom.h"
#include "platform/TVirtualScheduler.h"
#include "players/TPeerLink.h"

namespace karvel {

class TCfgPoleList;
class TKVComputerPlayer;
class TKVNetworkPlayer;
class TKVPole;
class TMatchmaker;
class TSimHost;
class TThreadedTimer;

struct PeerGameResult {
    enum Outcome { Finished, ProtocolProblem, TimedOut, PeerLeft };
    Outcome outcome = TimedOut;
    QString winner;  // "left" (our computer) or "right" (the peer); empty when no game ended
    QString opponent;
    int movesSent = 0;
    int movesReceived = 0;
    QStringList problems;
    QStringList chat;  // the peer's chat lines, as shown
    int refused = 0;   // connections shut out while the peer was connected
};

// One game of the computer (left) against a network peer (right) through the game's own peer
// session, framing and network player. The listening side approves the peer's request; the
// connecting side asks for the game. The computer's timers run on a virtual clock that goes
// ten times as fast as the real one: the peer only sees the moves, in order, a little sooner.
// On the Internet the opponent is found first through the game's matchmaking client, whose poll
// runs on the same clock: the first wait request after 1 s, then one every 3 s of real time.
class TSimPeer : public TPeerSessionHost, public TPeerLink, public TMatchmakerHost, public TPlayerListView {
public:
    static constexpr int TimeLimitMs = 10 * 60 * 1000;
    static constexpr int Speed = 10;

    explicit TSimPeer(const SimOptions& options);
    ~TSimPeer() override;

    PeerGameResult Play();

    // TPeerSessionHost
    int ShowInfo(int kind, const QString& text) override;
    void OpenSetup() override {}
    int RightPlayerType() const override { return 2; }
    QString PlayerName() const override { return options_.name; }
    bool IsInternet() const override { return options_.InternetMode(); }
    void SwitchToNetworkGame(int, int) override {}
    void StartApprovedGame(const QString& opponentName, int gameType) override;
    void SetApprovedOpponentName(const QString& name) override { opponent_ = name; }
    void QuickNewGame() override;
    void ApplyCellMove(const TCellMove& move) override;
    void PeerPlacementDone(bool localWasFirst) override;
    void SetFirstShotRule(bool peerSettles, bool localShootsOnTie) override;
    void ChatLineArrived(const QString& line) override { chat_ << line; }
    void SessionChanged() override;
    int RunModalWait() override;
    void EndModalWait(int result) override;
    void ShowWindow() override {}
    void HideWindow() override {}

    // TMatchmakerHost: the Internet game as the setup dialog would give it.
    int GameType() const override { return gameType_; }
    bool AvailableForInternet() const override { return false; }
    bool IsMaster() const override { return isMaster_; }
    bool HasGameType(int index) const override;
    QString ServerAddress() const override { return options_.matchmaker; }
    int HaveIP() const override { return options_.haveIP; }
    THttpProxy Proxy() const override { return {}; }
    int LocalClientPort() const override { return session_->ClientLocalPort(); }
    TPlayerListView* PlayerListView() override { return options_.find.isEmpty() ? nullptr : this; }
    void AcceptInvitation(const TInvitation& invitation) override;
    void StopWaitingForPeer() override { session_->EndWaiting(); }
    // On stderr, apart from the result.
    void ShowMatchmakingStatus(const QString& line) override;

    // TPlayerListView: the searcher's list, read for the opponent's entry.
    bool IsInternetMode() const override { return true; }
    void SetPlayerList(const QStringList&, const std::vector<TWaitingPlayer>& players) override { listed_ = players; }
    void SetPlayersText(const QString&) override {}
    void SetPlayersEnabled(bool) override {}
    void SetOkEnabled(bool) override {}
    void SetSearchOffVisible(bool) override {}

    // TPeerLink: the computer's moves, counted on their way out.
    void SendCellMessage(int row, int column, std::uint8_t actionKind, const QString& objectName,
                         std::uint8_t orientation) override;

private:
    void StartGame(const QString& opponentName);
    void ReadDefinitions(const QString& gameType);
    bool GameOver() const;
    // Starts the session as the setup dialog's OK would, or asks for the list until the opponent
    // is in it.
    void StartInternetSession();
    void FindOpponent();

    SimOptions options_;
    QString folder_;
    int gameType_ = 0;
    TVirtualScheduler scheduler_;
    TGameRandom random_;
    std::unique_ptr<TSimHost> host_;
    std::unique_ptr<TKVPole> field_;
    std::unique_ptr<TKVComputerPlayer> left_;
    std::unique_ptr<TKVNetworkPlayer> right_;
    std::unique_ptr<TCfgPoleList> poleList_;
    std::unique_ptr<TPeerSession> session_;
    // send.htt of this copy alone: two copies on one machine must not share it.
    std::unique_ptr<QTemporaryDir> bodyFolder_;
    std::unique_ptr<TMatchmaker> matchmaker_;
    std::unique_ptr<TThreadedTimer> findTimer_;
    std::vector<TWaitingPlayer> listed_;
    bool isMaster_ = true;
    bool advancing_ = false;
    QString bitmapsFile_, kindsFile_, allotmentsFile_;
    QImage background_;
    std::vector<QEventLoop*> loops_;
    QString opponent_;
    bool started_ = false;
    bool peerLeft_ = false;
    bool socketError_ = false;
    int movesSent_ = 0;
    int movesReceived_ = 0;
    QStringList problems_;
    QStringList chat_;
    bool saidListening_ = false, saidConnected_ = false;
};

}  // namespace karvel
