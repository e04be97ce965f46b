#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <set>

#include "network/peer/TPeerFramer.h"
#include "network/peer/TRetiredSockets.h"
#include "platform/TcpKeepAlive.h"
#include "players/TPeerLink.h"

class QTcpServer;
class QTcpSocket;

namespace karvel {

class TMatchmaker;
class TPeerSessionHost;

// The connection to the other copy: the listening and the connecting socket, the new-game
// handshake, the three counters and the status line, and every message in both directions.
// It owns its sockets and knows no widget; TNetworkForm shows it.
class TPeerSession : public QObject, public TPeerLink {
    Q_OBJECT
public:
    static constexpr quint16 kGamePort = 1024;

    explicit TPeerSession(TPeerSessionHost& host, QObject* parent = nullptr);
    ~TPeerSession() override;

    // For tests: the port and the address to listen on (the game listens on every address of
    // port 1024).
    void SetEndpoint(quint16 port, const QHostAddress& listenAddress);
    // For tests: how soon a silently dead link is given up (the game's default is about a minute).
    void SetKeepAlive(const TKeepAlive& keepAlive) { keepAlive_ = keepAlive; }
    // For karvel-sim and tests: this copy speaks only the base messages, as a copy that knows none
    // of the additions (the first-shot rule, placement notices, UTF-8 chat): it neither sends them
    // nor acts on them, and its chat goes in Windows-1252.
    void SetBaseProtocolOnly(bool only) { baseOnly_ = only; }

    // The matchmaking client of the Internet waits, invitations and removals; not owned. Without
    // one the session plays on the LAN only.
    void SetMatchmaker(TMatchmaker* matchmaker) { matchmaker_ = matchmaker; }
    TMatchmaker* Matchmaker() const { return matchmaker_; }

    // The network branch of the session start: a master with a reachable peer connects, a slave
    // listens, a master whose peer cannot be reached listens and invites it.
    void StartSession(bool isMaster, bool opponentHasIP, const QString& address, const QString& chosenName);
    // The session turned to the computer; with `waitInBackground` this copy listens on and polls
    // the matchmaking server beside the computer game, else it withdraws from the server.
    void LeaveSession(bool waitInBackground = false);
    // The player stopped waiting for a peer (declined to reconnect to the server): no socket stays
    // open and the modal wait ends with 2.
    void EndWaiting();
    // The local port of the outgoing connection, -1 without one.
    int ClientLocalPort() const;

    void WaitForOpponent(bool background, const QString& inviteAddress, const QString& inviteName);
    void ConnectToOpponent(const QString& address);
    bool RequestNewGame(int gameType);
    bool TransmitMessage(const QByteArray& text, bool reportFailure);
    void LeaveGame();
    void CloseConnections();
    bool IsConnected() const;
    // Sends the chat line as typed. When it went out: the line (name "::" text) as the peer shows
    // it, which the caller shows too and then clears the input; a peer that does not read UTF-8 gets
    // it in Windows-1252, with "?" for what that cannot carry.
    std::optional<QString> SendChat(const QString& text);
    void SendCellMessage(int row, int column, std::uint8_t actionKind, const QString& objectName,
                         std::uint8_t orientation) override;
    void SendPlacementDone(bool peerWasFirst);
    void Cancel();

    // Whether the peer announced the first-shot rule on this connection, and whether this copy
    // asked for the current game (its player shoots first on a tie).
    bool PeerSettlesFirstShot() const { return peerSettles_; }
    bool RequestedCurrentGame() const { return requestedGame_; }
    // Whether the peer announced UTF-8 chat on this connection.
    bool PeerWritesUtf8() const { return peerUtf8_; }
    // Connections refused unread because the session already had its peer.
    int RefusedConnections() const { return refused_; }

    const QString& Status() const { return status_; }
    int SentCount() const { return sentCount_; }
    int ReceivedCount() const { return receivedCount_; }
    int ErrorCount() const { return errorCount_; }
    bool ChatEnabled() const { return chatEnabled_; }
    bool CancelEnabled() const { return cancelEnabled_; }
    bool IsServerSide() const { return isServerSide_; }
    bool ApprovingRequest() const { return approvingRequest_; }
    const QString& OpponentName() const { return opponentName_; }
    // Protocol problems met so far (a block that did not parse, an overflow), for karvel-sim.
    const QStringList& Problems() const { return problems_; }
    bool Listening() const;

private:
    void ClientSocketConnect();
    void ServerSocketClientConnect();
    void OnNewConnection();
    // The socket of this session's peer, connected or (outgoing) still connecting; null without one.
    QTcpSocket* Current() const { return accepted_ ? accepted_ : client_; }
    // A readyRead: takes what arrived and has it handled on the next turn of the event loop.
    void SocketReadyRead(QTcpSocket* socket);
    // Takes what arrived into the framer; true when it may be handled now (not held, not closed).
    bool TakeBytes(QTcpSocket* socket);
    // Takes what arrived and handles every whole message.
    void ClientSocketRead(QTcpSocket* socket);
    // More than 64 KiB wait unread: the connection ends as on a socket error.
    void Overflow();
    // The additions this copy speaks, sent after a request and after an approval.
    void Announce();
    void ClientSocketError(QTcpSocket* socket);
    void PeerClosed(QTcpSocket* socket);
    void Handle(const TPeerMessage& message);
    void HandleRequest(const TPeerMessage& message);
    void ResumeReading();
    QTcpSocket* OpenConnection() const;
    void Watch(QTcpSocket* socket);
    void SetStatus(const QString& status);
    // Either side's connect event: the same state, the side remembered.
    void Connected(bool serverSide);
    void Changed();

    // Counts the socket handlers on the stack while it lives: no retired socket is freed meanwhile.
    class THandlerScope {
    public:
        explicit THandlerScope(TPeerSession& session);
        ~THandlerScope();
        THandlerScope(const THandlerScope&) = delete;
        THandlerScope& operator=(const THandlerScope&) = delete;

    private:
        TPeerSession& session_;
    };

    TPeerSessionHost& host_;
    TMatchmaker* matchmaker_ = nullptr;
    quint16 port_ = kGamePort;
    QHostAddress listenAddress_ = QHostAddress::Any;
    TKeepAlive keepAlive_;
    std::unique_ptr<QTcpServer> server_;
    // At most one of the two is set: the outgoing connection, or the one connection the listening
    // side accepted (any further one is refused while it lasts). Both owned by this object.
    QTcpSocket* client_ = nullptr;
    QTcpSocket* accepted_ = nullptr;
    QString clientHost_;
    // What the current connection sent that is not handled yet.
    TPeerFramer framer_;

    bool isServerSide_ = false;
    int sentCount_ = 0, receivedCount_ = 0, errorCount_ = 0;
    bool approvingRequest_ = false;
    QString opponentName_;
    QString status_;
    bool chatEnabled_ = false;
    bool cancelEnabled_ = true;  // as the window starts
    bool approved_ = false;
    bool requesting_ = false;
    bool requestedGame_ = false;
    bool peerSettles_ = false;
    bool peerUtf8_ = false;
    bool baseOnly_ = false;
    int refused_ = 0;
    // The sockets whose buffers are being read (a dialog inside a handler may read again), and
    // whether reading waits while an approved game is being built (what follows the approval belongs
    // to that game).
    std::set<QTcpSocket*> reading_;
    bool paused_ = false;
    QStringList problems_;
    TRetiredSockets retired_;
    bool handleQueued_ = false;
};

}  // namespace karvel
