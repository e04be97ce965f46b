#include "network/peer/TPeerSession.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

#include "field/FieldTypes.h"
#include "network/matchmaking/TMatchmaker.h"
#include "network/peer/PeerAddressRule.h"
#include "network/peer/TPeerSessionHost.h"
#include "platform/HandlerGuard.h"
#include "platform/TWindows1252.h"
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
const QByteArray kCharset = "Charset=UTF-8|";
const QString kOverflow = QStringLiteral("more than 64 KiB without a whole message");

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
    for (QTcpSocket* socket : {accepted_, client_}) {
        if (!socket) continue;
        socket->disconnect(this);
        socket->abort();
    }
}

TPeerSession::THandlerScope::THandlerScope(TPeerSession& session) : session_(session) {
    session_.retired_.HandlerEntered();
}

TPeerSession::THandlerScope::~THandlerScope() { session_.retired_.HandlerLeft(); }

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
    // The session's own connection, never another that happens to be open.
    QTcpSocket* socket = isServerSide_ ? (server_->isListening() ? accepted_ : nullptr) : client_;
    return socket && socket->state() == QAbstractSocket::ConnectedState ? socket : nullptr;
}

bool TPeerSession::IsConnected() const { return OpenConnection() != nullptr; }

void TPeerSession::Watch(QTcpSocket* socket) {
    // A new peer: nothing of the last one's stream or announcements carries over.
    framer_.Clear();
    peerSettles_ = false;
    peerUtf8_ = false;
    // Qt takes no more from the system than one bound's worth until it has been read.
    socket->setReadBufferSize(TPeerFramer::MaxPending);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // An accepted socket is connected already; an outgoing one gets it once it connects.
    EnableTcpKeepAlive(socket->socketDescriptor(), keepAlive_);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        Guarded([&] {
            const THandlerScope scope(*this);
            SocketReadyRead(socket);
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
    for (QTcpSocket* socket : {accepted_, client_}) {
        if (!socket) continue;
        // What was written still goes out before the socket closes; its close frees it.
        retired_.Retire(socket, this, true);
    }
    framer_.Clear();
    accepted_ = nullptr;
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
        framer_.Clear();
        retired_.Retire(client_, this);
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
    if (accepted_) {
        framer_.Clear();
        retired_.Retire(accepted_, this);
        accepted_->abort();
        accepted_ = nullptr;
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
        framer_.Clear();
        retired_.Retire(client_, this);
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
    Announce();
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
    if (Current() && framer_.Pending() > 0) ClientSocketRead(Current());
}

void TPeerSession::Announce() {
    if (baseOnly_) return;
    TransmitMessage(kFirstShotRule, false);
    TransmitMessage(kCharset, false);
}

std::optional<QString> TPeerSession::SendChat(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const QString line = host_.PlayerName() + QStringLiteral("::") + text;
    const bool utf8 = peerUtf8_ && !baseOnly_;
    const QByteArray bytes = utf8 ? line.toUtf8() : TWindows1252::Encode(line);
    if (!TransmitMessage("chatmsg=" + bytes, true)) return std::nullopt;
    return utf8 ? line : TWindows1252::Decode(bytes);
}

void TPeerSession::SendCellMessage(int row, int column, std::uint8_t actionKind, const QString& objectName,
                                   std::uint8_t orientation) {
    TransmitMessage(TPeerFramer::CellsText(row, column, actionKind, objectName, orientation), true);
}

void TPeerSession::SendPlacementDone(bool peerWasFirst) {
    if (baseOnly_) return;
    // Always sent: the peer may not have read our rule yet, and a copy without the rule ignores it.
    TransmitMessage(peerWasFirst ? "PlacementDone=1|" : "PlacementDone=0|", false);
}

void TPeerSession::ClientSocketConnect() {
    if (client_) EnableTcpKeepAlive(client_->socketDescriptor(), keepAlive_);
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
        if (accepted_ && accepted_->state() != QAbstractSocket::UnconnectedState) {
            // The session has its peer: anyone else is shut out unheard, and nothing here changes.
            ++refused_;
            socket->abort();
            delete socket;
            continue;
        }
        if (accepted_) {
            // Gone, though its close has not been handled yet.
            retired_.Retire(accepted_, this);
            accepted_ = nullptr;
        }
        socket->setParent(this);
        accepted_ = socket;
        Watch(socket);
        ServerSocketClientConnect();
    }
}

bool TPeerSession::TakeBytes(QTcpSocket* socket) {
    if (socket != Current()) return false;
    const QByteArray bytes = socket->readAll();
    if (!bytes.isEmpty()) {
        ++receivedCount_;
        Changed();
        framer_.Append(bytes);
    }
    // While its handling waits (a dialog opened by a handler of this connection, or an approved
    // game being built), nothing is taken out: the bound counts everything that waits. Otherwise
    // the handling below applies it, to whole messages only.
    const bool held = reading_.count(socket) > 0 || paused_;
    if (framer_.Pending() > (held ? TPeerFramer::MaxPending : 4 * TPeerFramer::MaxPending)) {
        Overflow();
        return false;
    }
    return !held;
}

void TPeerSession::SocketReadyRead(QTcpSocket* socket) {
    // Handled outside the signal: Qt emits no readyRead inside its own handler, so a dialog opened
    // there would leave what arrives meanwhile unseen, and unbounded in Qt's buffer.
    if (!TakeBytes(socket) || handleQueued_) return;
    handleQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            handleQueued_ = false;
            Guarded([this] {
                const THandlerScope scope(*this);
                if (QTcpSocket* socket = Current()) ClientSocketRead(socket);
            });
        },
        Qt::QueuedConnection);
}

void TPeerSession::ClientSocketRead(QTcpSocket* socket) {
    if (!TakeBytes(socket)) return;
    reading_.insert(socket);
    struct Done {
        std::set<QTcpSocket*>& reading;
        QTcpSocket* socket;
        ~Done() { reading.erase(socket); }
    } done{reading_, socket};
    while (!paused_) {
        // A handler may have closed the connection, or a dialog in it may have seen another come.
        if (socket != Current()) return;
        std::optional<TPeerMessage> message = framer_.Next();
        if (!message) {
            if (framer_.Overflowed()) Overflow();
            return;
        }
        try {
            Handle(*message);
        } catch (const EGameError& e) {
            // The rest of that read is not looked at: one broken read, one report.
            problems_ << e.Message();
            if (socket == Current()) framer_.DropRestOfRead();
            PresentError(e.Message());
        }
    }
}

void TPeerSession::Overflow() {
    problems_ << kOverflow;
    CloseConnections();
    host_.ShowInfo(ikError, QStringLiteral("Socket error"));
    host_.EndModalWait(kResultCancel);
    host_.HideWindow();
    host_.OpenSetup();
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
            // UTF-8 from a peer that announced it; what does not read as UTF-8 was written before
            // the peer had our announcement.
            host_.ChatLineArrived(peerUtf8_ ? TWindows1252::DecodeUtf8OrAnsi(message.bytes) : message.text);
            break;
        case TPeerMessageKind::FirstShotRule:
            if (baseOnly_) break;
            peerSettles_ = true;
            host_.SetFirstShotRule(true, requestedGame_);
            break;
        case TPeerMessageKind::PlacementDone:
            if (!baseOnly_) host_.PeerPlacementDone(message.text == QLatin1String("1"));
            break;
        case TPeerMessageKind::Charset:
            if (!baseOnly_ && message.text == QLatin1String("UTF-8")) peerUtf8_ = true;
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
        TransmitMessage(TPeerFramer::NamedText("NotApproved=", host_.PlayerName()), false);
        CloseConnections();
        return;
    }
    const QString question = QStringLiteral("Do you want to play with ") + name + QStringLiteral(" in game '") +
                             GameTypeName(gameType) + QStringLiteral("'?");
    QTcpSocket* asking = Current();
    const bool yes = host_.ShowInfo(ikQuestion, question) == kYes;
    // The peer went while the question was open (and the player has been told so): there is nobody
    // left to answer.
    if (!asking || Current() != asking || OpenConnection() != asking) return;
    if (!yes) {
        host_.EndModalWait(kResultProceed);
        TransmitMessage(TPeerFramer::NamedText("NotApproved=", host_.PlayerName()), true);
        CloseConnections();
        if (host_.RightPlayerType() == 2) host_.OpenSetup();
        return;
    }
    opponentName_ = name;
    if (!TransmitMessage(TPeerFramer::NamedText("ApprovedPlayerName=", host_.PlayerName()), true)) return;
    Announce();
    approvingRequest_ = true;
    requestedGame_ = false;
    host_.SetFirstShotRule(peerSettles_, false);
    if (host_.RightPlayerType() == 1) {
        QTcpSocket* socket = OpenConnection();
        const int isInternet =
            socket ? IsInternetByAddress(DottedAddress(socket->localAddress()), DottedAddress(socket->peerAddress()))
                   : 1;
        host_.SwitchToNetworkGame(isInternet, gameType);
    }
    host_.ShowWindow();
    host_.StartApprovedGame(opponentName_, gameType);
    approvingRequest_ = false;
}

void TPeerSession::ClientSocketError(QTcpSocket* socket) {
    if (socket != Current()) return;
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
    if (socket != Current()) return;
    framer_.Clear();
    retired_.Retire(socket, this);
    if (socket == client_) client_ = nullptr;
    if (socket == accepted_) accepted_ = nullptr;
    // The peer went without "CloseGame" (a crash, a lost link): the player is told all the same.
    CloseConnections();
    host_.ShowInfo(ikOpponent, QStringLiteral("Your opponent left the game"));
    host_.EndModalWait(kResultProceed);
    host_.HideWindow();
    host_.OpenSetup();
}

}  // namespace karvel
