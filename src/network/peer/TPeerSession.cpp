#include "network/peer/TPeerSession.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

#include "field/FieldTypes.h"
#include "network/matchmaking/TMatchmaker.h"
#include "network/peer/PeerAddressRule.h"
#include "network/peer/TPeerSessionHost.h"
#include "platform/HandlerGuard.h"
#include "platform/TcpKeepAlive.h"

namespace karvel {

namespace {
constexpr int kResultProceed = 1;
constexpr int kResultCancel = 2;
constexpr int kResultSuperseded = 5;
constexpr int kYes = 6;
const QByteArray kLeave = "CloseGame";
const QByteArray kProbe = "NeedAlreadyHaveConnectionMessage";
const QByteArray kConfirmation = "AlreadyHaveConnectionWithClient";
const QByteArray kFirstShotRule = "FirstShotRule=1|";

QString GameTypeName(int index) { return index == 1 ? QStringLiteral("Classic") : QStringLiteral("Standard"); }
}  // namespace

TPeerSession::TPeerSession(TPeerSessionHost& host, QObject* parent)
    : QObject(parent), host_(host), server_(std::make_unique<QTcpServer>()) {
    connect(server_.get(), &QTcpServer::newConnection, this, [this] {
        Guarded([this] {
            const THandlerScope scope(*this);
            OnNewConnection();
        });
    });
}

TPeerSession::~TPeerSession() {
    for (auto& [socket, framer] : framers_) {
        socket->disconnect(this);
        socket->abort();
    }
    for (QTcpSocket* socket : retired_) {
        socket->disconnect(this);
        delete socket;
    }
}

TPeerSession::THandlerScope::THandlerScope(TPeerSession& session) : session_(session) { ++session_.handlerDepth_; }

TPeerSession::THandlerScope::~THandlerScope() {
    if (--session_.handlerDepth_ == 0 && !session_.retired_.empty()) session_.QueueRelease();
}

void TPeerSession::Retire(QTcpSocket* socket) {
    socket->disconnect(this);
    retired_.push_back(socket);
    QueueRelease();
}

void TPeerSession::QueueRelease() {
    if (releaseQueued_) return;
    releaseQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            releaseQueued_ = false;
            ReleaseRetired();
        },
        Qt::QueuedConnection);
}

void TPeerSession::ReleaseRetired() {
    // A dialog opened inside one of the sockets' handlers runs an event loop of its own while that
    // socket's signal is still on the stack below it: nothing is freed until the outermost handler
    // has returned (its end queues this again).
    if (handlerDepth_ > 0) return;
    for (auto it = retired_.begin(); it != retired_.end();) {
        QTcpSocket* socket = *it;
        // A closing socket still sends what was written; it goes once it has.
        if (socket->state() != QAbstractSocket::UnconnectedState && socket->bytesToWrite() > 0) {
            ++it;
            continue;
        }
        it = retired_.erase(it);
        delete socket;
    }
}

void TPeerSession::SetEndpoint(quint16 port, const QHostAddress& listenAddress) {
    port_ = port;
    listenAddress_ = listenAddress;
}

void TPeerSession::Changed() { host_.SessionChanged(); }

void TPeerSession::SetStatus(const QString& status) {
    status_ = status;
    Changed();
}

bool TPeerSession::Listening() const { return server_->isListening(); }

QTcpSocket* TPeerSession::OpenConnection() const {
    if (isServerSide_) {
        if (!server_->isListening()) return nullptr;
        for (const auto& [socket, framer] : framers_) {
            if (socket != client_ && socket->state() == QAbstractSocket::ConnectedState) return socket;
        }
        return nullptr;
    }
    if (client_ && client_->state() == QAbstractSocket::ConnectedState) return client_;
    return nullptr;
}

bool TPeerSession::IsConnected() const { return OpenConnection() != nullptr; }

void TPeerSession::Watch(QTcpSocket* socket) {
    framers_[socket];
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // An accepted socket is connected already; an outgoing one gets it once it connects.
    EnableTcpKeepAlive(socket->socketDescriptor(), keepAlive_);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        Guarded([&] {
            const THandlerScope scope(*this);
            ClientSocketRead(socket);
        });
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        Guarded([&] {
            const THandlerScope scope(*this);
            ClientSocketError(socket);
        });
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        Guarded([&] {
            const THandlerScope scope(*this);
            PeerClosed(socket);
        });
    });
}

bool TPeerSession::TransmitMessage(const QByteArray& text, bool reportFailure) {
    QTcpSocket* socket = OpenConnection();
    const bool sent = socket && socket->write(text) == text.size();
    if (sent) ++sentCount_;
    Changed();
    if (!sent && reportFailure) {
        host_.ShowInfo(ikError, QStringLiteral("No connection"));
        host_.EndModalWait(kResultProceed);
        host_.OpenSetup();
    }
    return sent;
}

void TPeerSession::CloseConnections() {
    server_->close();
    for (auto& [socket, framer] : framers_) {
        Retire(socket);
        // What was written still goes out before the socket closes; its close frees it.
        connect(socket, &QTcpSocket::disconnected, this, [this] { QueueRelease(); });
        socket->flush();
        socket->disconnectFromHost();
    }
    framers_.clear();
    client_ = nullptr;
    clientHost_.clear();
    chatEnabled_ = false;
    Changed();
}

void TPeerSession::LeaveGame() {
    QTcpSocket* socket = OpenConnection();
    if (TransmitMessage(kLeave, false) && socket) socket->waitForBytesWritten(200);
    CloseConnections();
}

void TPeerSession::Cancel() {
    if (matchmaker_) matchmaker_->StopWaiting();
    CloseConnections();
    host_.EndModalWait(kResultCancel);
}

void TPeerSession::EndWaiting() {
    CloseConnections();
    host_.EndModalWait(kResultCancel);
    host_.HideWindow();
}

int TPeerSession::ClientLocalPort() const {
    if (client_ && client_->state() == QAbstractSocket::ConnectedState) return client_->localPort();
    return -1;
}

void TPeerSession::StartSession(bool isMaster, bool opponentHasIP, const QString& address, const QString& chosenName) {
    if (isMaster && opponentHasIP) ConnectToOpponent(address);
    else if (!isMaster) WaitForOpponent(false, QString(), QString());
    else WaitForOpponent(false, address, chosenName);
}

void TPeerSession::LeaveSession(bool waitInBackground) {
    LeaveGame();
    if (waitInBackground) WaitForOpponent(true, QString(), QString());
    else if (matchmaker_) matchmaker_->PostRemoval(QStringLiteral("d"));
    host_.EndModalWait(kResultProceed);
    host_.HideWindow();
}

void TPeerSession::WaitForOpponent(bool background, const QString& inviteAddress, const QString& inviteName) {
    approvingRequest_ = false;
    chatEnabled_ = false;
    errorCount_ = receivedCount_ = sentCount_ = 0;
    if (client_) {
        framers_.erase(client_);
        Retire(client_);
        client_->abort();
        client_ = nullptr;
    }
    if (!server_->isListening() && !server_->listen(listenAddress_, port_)) {
        ++errorCount_;
        Changed();
        host_.ShowInfo(ikError, QStringLiteral("Socket error"));
        host_.OpenSetup();
        return;
    }
    isServerSide_ = true;
    if (OpenConnection()) TransmitMessage(kProbe, true);
    cancelEnabled_ = true;
    SetStatus(QStringLiteral("Waiting for enemy..."));
    if (background) {
        if (matchmaker_) matchmaker_->StartWaiting();
        host_.HideWindow();
        return;
    }
    host_.HideWindow();
    if (matchmaker_) {
        if (!host_.IsInternet()) matchmaker_->StopWaiting();
        else if (!inviteAddress.isEmpty()) matchmaker_->PostInvitation(inviteAddress, inviteName);
        else matchmaker_->StartWaiting();
    }
    // The invitation's request waits in a loop of its own: a peer that connected meanwhile already
    // ended a wait that had not begun.
    const bool connectedMeanwhile = status_ == QLatin1String("Connected") && IsConnected();
    const int result = connectedMeanwhile ? kResultProceed : host_.RunModalWait();
    if (result == kResultProceed) host_.ShowWindow();
    else if (result != kResultSuperseded) host_.OpenSetup();
}

void TPeerSession::ConnectToOpponent(const QString& address) {
    approvingRequest_ = false;
    chatEnabled_ = false;
    Changed();
    if (address.isEmpty()) return;
    server_->close();
    for (auto it = framers_.begin(); it != framers_.end();) {
        if (it->first == client_) {
            ++it;
            continue;
        }
        Retire(it->first);
        it->first->abort();
        it = framers_.erase(it);
    }
    if (client_ && clientHost_ == address && client_->state() == QAbstractSocket::ConnectedState) {
        isServerSide_ = false;
        cancelEnabled_ = false;
        chatEnabled_ = true;
        SetStatus(QStringLiteral("Connected"));
        TransmitMessage(kConfirmation, true);
        host_.ShowWindow();
        host_.QuickNewGame();
        return;
    }
    if (client_) {
        framers_.erase(client_);
        Retire(client_);
        client_->abort();
        client_ = nullptr;
    }
    isServerSide_ = false;
    client_ = new QTcpSocket(this);
    clientHost_ = address;
    Watch(client_);
    connect(client_, &QTcpSocket::connected, this, [this] {
        Guarded([this] {
            const THandlerScope scope(*this);
            ClientSocketConnect();
        });
    });
    client_->connectToHost(address, port_);
    cancelEnabled_ = true;
    SetStatus(QStringLiteral("Connecting..."));
    if (host_.RunModalWait() != kResultProceed) return;
    host_.ShowWindow();
    host_.QuickNewGame();
}

bool TPeerSession::RequestNewGame(int gameType) {
    if (approvingRequest_) return true;
    host_.HideWindow();
    if (!TransmitMessage(TPeerFramer::RequestText(gameType, host_.PlayerName()), true)) return false;
    TransmitMessage(kFirstShotRule, false);
    approved_ = false;
    requesting_ = true;
    cancelEnabled_ = true;
    Changed();
    host_.RunModalWait();
    requesting_ = false;
    if (!approved_) {
        paused_ = false;
        return false;
    }
    requestedGame_ = true;
    host_.SetFirstShotRule(peerSettles_, true);
    host_.ShowWindow();
    // The game is built when this returns; only then may what followed the approval be applied.
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { ResumeReading(); }); }, Qt::QueuedConnection);
    return true;
}

void TPeerSession::ResumeReading() {
    paused_ = false;
    for (const auto& [socket, framer] : framers_) {
        if (framer.Pending() > 0) {
            ClientSocketRead(socket);
            break;
        }
    }
}

bool TPeerSession::SendChat(const QString& text) {
    if (text.isEmpty()) return false;
    return TransmitMessage("chatmsg=" + host_.PlayerName().toLatin1() + "::" + text.toLatin1(), true);
}

void TPeerSession::SendCellMessage(int row, int column, std::uint8_t actionKind, const QString& objectName,
                                   std::uint8_t orientation) {
    TransmitMessage(TPeerFramer::CellsText(row, column, actionKind, objectName, orientation), true);
}

void TPeerSession::SendPlacementDone(bool peerWasFirst) {
    // Always sent: the peer may not have read our rule yet, and a copy without the rule ignores it.
    TransmitMessage(peerWasFirst ? "PlacementDone=1|" : "PlacementDone=0|", false);
}

void TPeerSession::ClientSocketConnect() {
    if (client_) EnableTcpKeepAlive(client_->socketDescriptor(), keepAlive_);
    peerSettles_ = false;
    Connected(false);
}

void TPeerSession::ServerSocketClientConnect() { Connected(true); }

void TPeerSession::Connected(bool serverSide) {
    isServerSide_ = serverSide;
    cancelEnabled_ = false;
    chatEnabled_ = true;
    SetStatus(QStringLiteral("Connected"));
    host_.EndModalWait(kResultProceed);
    // The server forgets this waiting player; the request waits outside the socket's own event.
    if (matchmaker_)
        QMetaObject::invokeMethod(
            this,
            [this] {
                Guarded([this] {
                    if (matchmaker_) matchmaker_->PostRemoval(QStringLiteral("1"));
                });
            },
            Qt::QueuedConnection);
}

void TPeerSession::OnNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        const bool first = OpenConnection() == nullptr;
        Watch(socket);
        // A second peer is not refused; messages keep going to the first.
        if (first) peerSettles_ = false;
        ServerSocketClientConnect();
    }
}

void TPeerSession::ClientSocketRead(QTcpSocket* socket) {
    auto found = framers_.find(socket);
    if (found == framers_.end()) return;
    const QByteArray bytes = socket->readAll();
    if (!bytes.isEmpty()) {
        ++receivedCount_;
        Changed();
        found->second.Append(bytes);
    }
    // A dialog opened by a handler of this socket below may read again: the outer loop takes what it
    // appended. Another socket's loop does not: the connection it served may be gone while its dialog
    // stays open, and a new peer's messages must not wait for that dialog.
    if (reading_.count(socket) > 0 || paused_) return;
    reading_.insert(socket);
    struct Done {
        std::set<QTcpSocket*>& reading;
        QTcpSocket* socket;
        ~Done() { reading.erase(socket); }
    } done{reading_, socket};
    while (!paused_) {
        found = framers_.find(socket);
        if (found == framers_.end()) return;
        std::optional<TPeerMessage> message = found->second.Next();
        if (!message) {
            if (!found->second.Overflowed()) return;
            problems_ << QStringLiteral("more than 64 KiB without a whole message");
            CloseConnections();
            host_.ShowInfo(ikError, QStringLiteral("Socket error"));
            host_.EndModalWait(kResultCancel);
            host_.HideWindow();
            host_.OpenSetup();
            return;
        }
        try {
            Handle(*message);
        } catch (const EGameError& e) {
            problems_ << e.Message();
            PresentError(e.Message());
        }
    }
}

void TPeerSession::Handle(const TPeerMessage& message) {
    switch (message.kind) {
        case TPeerMessageKind::Leave:
            CloseConnections();
            host_.ShowInfo(ikOpponent, QStringLiteral("Your opponent left the game"));
            host_.EndModalWait(kResultProceed);
            host_.HideWindow();
            host_.OpenSetup();
            break;
        case TPeerMessageKind::Request:
            HandleRequest(message);
            break;
        case TPeerMessageKind::Approval:
            if (!requesting_) break;  // no request of ours is waiting for it
            opponentName_ = message.text;
            host_.SetApprovedOpponentName(opponentName_);
            cancelEnabled_ = false;
            approved_ = true;
            paused_ = true;
            Changed();
            host_.EndModalWait(kResultProceed);
            break;
        case TPeerMessageKind::Probe:
            TransmitMessage(kConfirmation, true);
            break;
        case TPeerMessageKind::Confirmation:
            if (server_->isListening() && isServerSide_ && OpenConnection()) ServerSocketClientConnect();
            break;
        case TPeerMessageKind::Refusal:
            CloseConnections();
            opponentName_ = message.text;
            cancelEnabled_ = false;
            Changed();
            host_.ShowInfo(ikOpponent, opponentName_ + QStringLiteral(" refused to start a new game"));
            host_.EndModalWait(kResultCancel);
            host_.OpenSetup();
            break;
        case TPeerMessageKind::Cells:
            host_.ApplyCellMove(TPeerFramer::ParseCells(message.text));
            break;
        case TPeerMessageKind::Chat:
            host_.ChatLineArrived(message.text);
            break;
        case TPeerMessageKind::FirstShotRule:
            peerSettles_ = true;
            host_.SetFirstShotRule(true, requestedGame_);
            break;
        case TPeerMessageKind::PlacementDone:
            host_.PeerPlacementDone(message.text == QLatin1String("1"));
            break;
    }
}

void TPeerSession::HandleRequest(const TPeerMessage& message) {
    const QString name = message.name;
    bool known = false;
    const int gameType = message.text.toInt(&known);
    if (!known || gameType < 0 || gameType > 1) {
        // A game this copy cannot play: refused without asking.
        problems_ << QStringLiteral("unknown game type '%1'").arg(message.text);
        TransmitMessage("NotApproved=" + host_.PlayerName().toLatin1() + "|", false);
        CloseConnections();
        return;
    }
    const QString question = QStringLiteral("Do you want to play with ") + name + QStringLiteral(" in game '") +
                             GameTypeName(gameType) + QStringLiteral("'?");
    if (host_.ShowInfo(ikQuestion, question) != kYes) {
        host_.EndModalWait(kResultProceed);
        TransmitMessage("NotApproved=" + host_.PlayerName().toLatin1() + "|", true);
        CloseConnections();
        if (host_.RightPlayerType() == 2) host_.OpenSetup();
        return;
    }
    opponentName_ = name;
    if (!TransmitMessage("ApprovedPlayerName=" + host_.PlayerName().toLatin1() + "|", true)) return;
    TransmitMessage(kFirstShotRule, false);
    approvingRequest_ = true;
    requestedGame_ = false;
    host_.SetFirstShotRule(peerSettles_, false);
    if (host_.RightPlayerType() == 1) {
        QTcpSocket* socket = OpenConnection();
        const int isInternet =
            socket ? IsInternetByAddress(socket->localAddress().toString(), socket->peerAddress().toString()) : 1;
        host_.SwitchToNetworkGame(isInternet, gameType);
    }
    host_.ShowWindow();
    host_.StartApprovedGame(opponentName_, gameType);
    approvingRequest_ = false;
}

void TPeerSession::ClientSocketError(QTcpSocket* socket) {
    // Qt reports a peer's ordinary close as an error too; the disconnect handles it, and it is
    // no socket error to count.
    if (socket->error() == QAbstractSocket::RemoteHostClosedError) return;
    ++errorCount_;
    Changed();
    if (socket->state() == QAbstractSocket::ConnectedState) return;
    CloseConnections();
    host_.ShowInfo(ikError, QStringLiteral("Socket error"));
    host_.EndModalWait(kResultCancel);
    host_.HideWindow();
    host_.OpenSetup();
}

void TPeerSession::PeerClosed(QTcpSocket* socket) {
    // What arrived before the close is still ours to read.
    ClientSocketRead(socket);
    if (framers_.find(socket) == framers_.end()) return;
    const bool current = socket == OpenConnection() || OpenConnection() == nullptr;
    framers_.erase(socket);
    Retire(socket);
    if (socket == client_) client_ = nullptr;
    if (!current) return;
    // The peer went without "CloseGame" (a crash, a lost link): the player is told all the same.
    CloseConnections();
    host_.ShowInfo(ikOpponent, QStringLiteral("Your opponent left the game"));
    host_.EndModalWait(kResultProceed);
    host_.HideWindow();
    host_.OpenSetup();
}

}  // namespace karvel
