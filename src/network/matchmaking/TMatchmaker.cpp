#include "network/matchmaking/TMatchmaker.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QUrl>

#include "field/FieldTypes.h"
#include "network/matchmaking/TMatchmakerHost.h"
#include "platform/GameError.h"
#include "platform/TWindows1252.h"

namespace karvel {

namespace {
constexpr int kYes = 6;

// The server's text, shortened and on one line, to show as it is.
QString OneLine(QString text) {
    text = text.left(100);
    for (QChar& c : text)
        if (c < QLatin1Char(' ')) c = QLatin1Char(' ');
    return text;
}

QString ServerError(const QString& text) {
    return QStringLiteral("Error while connecting to Karvel server: '") + text + QLatin1Char('\'');
}
}  // namespace

const QString TMatchmaker::kPath = QStringLiteral("/shared/netgame.php");
const QString TMatchmaker::kServerAddressName = QStringLiteral("ServerAddress");
const QString TMatchmaker::kDefaultServerAddress = QStringLiteral("http://127.0.0.1:8088");

TMatchmaker::TMatchmaker(TMatchmakerHost& host, TScheduler& scheduler, const QString& bodyFolder)
    : host_(host), waitingTimer_(scheduler), bodyFile_(QDir(bodyFolder).filePath(QStringLiteral("send.htt"))) {
    waitingTimer_.SetInterval(1000);
    waitingTimer_.SetEnabled(false);
    waitingTimer_.SetOnTimer([this] { WaitingTimerTimer(); });
}

TMatchmaker::~TMatchmaker() {
    *alive_ = false;
    QFile::remove(bodyFile_);
}

std::optional<QStringList> TMatchmaker::InterfaceAddresses() {
    QStringList found, loopback;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol) continue;
        (address.isLoopback() ? loopback : found) << address.toString();
    }
    // A host without any other network still names itself, as its name lookup would.
    if (found.isEmpty()) found = loopback;
    if (found.isEmpty()) return std::nullopt;
    return found;
}

void TMatchmaker::GetLocalAddresses() {
    const std::optional<QStringList> found = addressSource_ ? addressSource_() : std::nullopt;
    // A failed lookup keeps the addresses of the last one.
    if (!found || found->isEmpty()) return;
    localAddresses_ = found->join(QLatin1Char('I'));
}

TMatchmakingFields TMatchmaker::Fields() const {
    TMatchmakingFields fields;
    fields.playerName = host_.PlayerName();
    fields.localAddresses = localAddresses_;
    fields.gameType = host_.GameType();
    fields.localPort = host_.LocalClientPort();
    fields.haveIP = host_.HaveIP() ? 1 : 0;
    return fields;
}

void TMatchmaker::StartWaiting() {
    waitingTimer_.SetInterval(kFirstPollMs);
    waitingTimer_.SetEnabled(true);
}

void TMatchmaker::StopWaiting() { waitingTimer_.SetEnabled(false); }

void TMatchmaker::WaitingTimerTimer() {
    const bool background = host_.RightPlayerType() == 1 && host_.AvailableForInternet();
    const bool waitingGame = host_.IsInternet() && !host_.IsMaster();
    if (!background && !waitingGame) return;
    waitingTimer_.SetInterval(kPollMs);
    PostWaiting();
}

void TMatchmaker::PostWaiting() {
    if (http_.Connected()) return;
    GetLocalAddresses();
    Send(TMatchmakingRequest::Wait, Fields());
}

void TMatchmaker::RequestPlayerList() {
    if (http_.Connected()) return;
    if (TPlayerListView* view = host_.PlayerListView()) {
        view->SetPlayersText(QStringLiteral("Please wait..."));
        view->SetPlayersEnabled(false);
        view->SetOkEnabled(false);
    }
    GetLocalAddresses();
    Send(TMatchmakingRequest::List, Fields());
}

void TMatchmaker::PostInvitation(const QString& address, const QString& name) {
    if (http_.Connected()) return;
    GetLocalAddresses();
    TMatchmakingFields fields = Fields();
    fields.inviteAddress = address;
    fields.inviteName = name;
    Send(TMatchmakingRequest::Invite, fields);
}

void TMatchmaker::PostRemoval(const QString& kind) {
    if (!waitingTimer_.Enabled()) return;
    waitingTimer_.SetEnabled(false);
    if (http_.Connected()) return;
    TMatchmakingFields fields = Fields();
    fields.deleteType = kind;
    Send(TMatchmakingRequest::Remove, fields);
}

void TMatchmaker::Send(TMatchmakingRequest kind, const TMatchmakingFields& fields) {
    const std::shared_ptr<bool> alive = alive_;
    try {
        lastBody_ = MatchmakingBody(kind, fields);
        QFile file(bodyFile_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(lastBody_) != lastBody_.size() ||
            !file.flush())
            throw EFOpenError(bodyFile_);
        file.close();
        if (kind == TMatchmakingRequest::List) {
            if (TPlayerListView* view = host_.PlayerListView()) view->SetSearchOffVisible(false);
        }
        listRequest_ = kind == TMatchmakingRequest::List || kind == TMatchmakingRequest::Invite;
        http_.SetProxy(host_.Proxy());
        QString server = host_.ServerAddress().trimmed();
        while (server.endsWith(QLatin1Char('/'))) server.chop(1);
        QByteArray answer;
        try {
            answer = http_.Post(QUrl(server + kPath), bodyFile_);
        } catch (const EHttpError& e) {
            if (!*alive) return;
            switch (e.ErrorKind()) {
                case EHttpError::Failure:
                    HTTPFailure();
                    break;
                case EHttpError::ConnectionFailed:
                    HTTPConnectionFailed();
                    break;
                case EHttpError::InvalidHost:
                    HTTPInvalidHost();
                    break;
            }
            throw;
        }
        if (!*alive) return;
        HTTPSuccess(QStringLiteral("POST"), answer);
    } catch (const EGameError& e) {
        if (!*alive) return;
        listRequest_ = false;
        ReportError(kind, e.Message());
    }
    if (*alive) listRequest_ = false;
}

void TMatchmaker::ReportError(TMatchmakingRequest kind, const QString& text) {
    switch (kind) {
        case TMatchmakingRequest::Wait: {
            // No poll while the question is open: the answer decides whether polling goes on.
            waitingTimer_.SetEnabled(false);
            if (host_.ShowInfo(ikErrorQuestion, ServerError(text) + QStringLiteral(" Reconnect?")) == kYes) {
                waitingTimer_.SetEnabled(true);
            } else {
                waitingTimer_.SetEnabled(false);
                host_.StopWaitingForPeer();
            }
            break;
        }
        case TMatchmakingRequest::List: {
            TPlayerListView* view = host_.PlayerListView();
            if (view && view->IsInternetMode()) {
                view->SetSearchOffVisible(true);
                view->SetPlayersText(QStringLiteral("Connection error"));
                host_.ShowInfo(ikError, ServerError(text));
            }
            break;
        }
        case TMatchmakingRequest::Invite:
        case TMatchmakingRequest::Remove:
            host_.ShowInfo(ikError, ServerError(text));
            break;
    }
}

void TMatchmaker::HTTPSuccess(const QString& command, const QByteArray& body) {
    struct ClearListRequest {
        TMatchmaker* self;
        std::shared_ptr<bool> alive;
        ~ClearListRequest() {
            if (*alive) self->listRequest_ = false;
        }
    } clear{this, alive_};
    const bool post = command == QLatin1String("POST");
    if (post && listRequest_ && !body.isEmpty()) {
        const std::vector<TWaitingPlayer> players =
            ParsePlayerList(body, [this](int gameType) { return host_.HasGameType(gameType); });
        QStringList texts;
        for (const TWaitingPlayer& player : players)
            texts << player.name + QStringLiteral(" (") + MatchmakingGameTypeName(player.gameType) + QLatin1Char(')');
        if (TPlayerListView* view = host_.PlayerListView()) {
            view->SetPlayerList(texts, players);
            if (view->IsInternetMode()) {
                view->SetPlayersText(QString::number(players.size()) + QStringLiteral(" players available"));
                view->SetPlayersEnabled(true);
                view->SetSearchOffVisible(true);
            }
        }
    } else if (listRequest_) {
        if (TPlayerListView* view = host_.PlayerListView()) {
            // Entries of an earlier answer are gone as well.
            view->SetPlayerList({}, {});
            if (view->IsInternetMode()) {
                view->SetPlayersText(QStringLiteral("No online players"));
                view->SetPlayersEnabled(false);
                view->SetOkEnabled(false);
                view->SetSearchOffVisible(true);
            }
        }
    } else if (!body.isEmpty() && IsInvitation(body)) {
        const std::optional<TInvitation> parsed = ParseInvitation(body);
        listRequest_ = false;
        if (!parsed) {
            // Nothing the player could say yes to; the wait goes on.
            host_.ShowMatchmakingStatus(QStringLiteral("Ignored an invitation the game cannot follow: ") +
                                        OneLine(TWindows1252::Decode(body)));
            return;
        }
        const TInvitation& invitation = *parsed;
        const QString question = QStringLiteral("Do you want to play with ") + invitation.name +
                                 QStringLiteral(" in game '") + MatchmakingGameTypeName(invitation.gameType) +
                                 QStringLiteral("'?");
        if (host_.ShowInfo(ikQuestion, question) == kYes) host_.AcceptInvitation(invitation);
    }
}

void TMatchmaker::ShowListFailure(const QString& text) {
    waitingTimer_.SetEnabled(false);
    TPlayerListView* view = host_.PlayerListView();
    if (view && view->IsInternetMode()) {
        view->SetPlayersText(text);
        view->SetSearchOffVisible(true);
    }
}

void TMatchmaker::HTTPFailure() { ShowListFailure(QStringLiteral("Connection failure")); }
void TMatchmaker::HTTPConnectionFailed() { ShowListFailure(QStringLiteral("Connection failed")); }
void TMatchmaker::HTTPInvalidHost() { ShowListFailure(QStringLiteral("Invalid host")); }

}  // namespace karvel
