#include "TSimPeer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "TSimHost.h"
#include "TSimMatch.h"
#include "definitions/ConfigLines.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TConfigurationParameters.h"
#include "field/FieldTypes.h"
#include "field/TKVPole.h"
#include "network/matchmaking/TMatchmaker.h"
#include "network/peer/TKVNetworkPlayer.h"
#include "platform/GameError.h"
#include "platform/HandlerGuard.h"
#include "platform/PackageFileResolver.h"
#include "platform/TThreadedTimer.h"
#include "players/TKVComputerPlayer.h"

namespace karvel {

namespace {
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int TickMs = 5;
constexpr int kYes = 6;
constexpr int kNo = 7;
// How often the searcher asks for the list until its opponent is in it, in game time.
constexpr int kFindRetryMs = 10000;
}  // namespace

TSimPeer::TSimPeer(const SimOptions& options)
    : options_(options),
      random_(options.seed != 0 ? options.seed : static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())) {
    folder_ = options_.skinDir;
    if (!folder_.endsWith(QLatin1Char('/'))) folder_ += QLatin1Char('/');
    gameType_ = options_.gameType == QLatin1String("Classic") ? 1 : 0;
    host_ = std::make_unique<TSimHost>(false, ScreenWidth, ScreenHeight);
    field_ = std::make_unique<TKVPole>(*host_, scheduler_, folder_);
    field_->SetDrawingEnabled(false);
    left_ = std::make_unique<TKVComputerPlayer>(scheduler_, random_);
    right_ = std::make_unique<TKVNetworkPlayer>(scheduler_);
    background_ = QImage(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
    background_.fill(Qt::darkBlue);

    ReadDefinitions(options_.gameType);
    poleList_ = std::make_unique<TCfgPoleList>(QStringLiteral("polelist.cfg"), folder_);

    session_ = std::make_unique<TPeerSession>(*this);
    session_->SetBaseProtocolOnly(options_.baseProtocol);
    left_->SetPeerLink(this);
    right_->SetPlacementDoneSender([this](bool peerWasFirst) { session_->SendPlacementDone(peerWasFirst); });
    if (options_.InternetMode()) {
        bodyFolder_ = std::make_unique<QTemporaryDir>();
        if (!bodyFolder_->isValid()) throw EGameError(QStringLiteral("No temporary folder for the server requests"));
        matchmaker_ = std::make_unique<TMatchmaker>(*this, scheduler_, bodyFolder_->path());
        session_->SetMatchmaker(matchmaker_.get());
        isMaster_ = !options_.wait;
        findTimer_ = std::make_unique<TThreadedTimer>(scheduler_);
        findTimer_->SetInterval(kFindRetryMs);
        findTimer_->SetOnTimer([this] {
            findTimer_->SetEnabled(false);
            FindOpponent();
        });
    }
}

TSimPeer::~TSimPeer() {
    session_->SetMatchmaker(nullptr);
    left_->Reset();
    right_->Reset();
    field_->ClearField();
}

void TSimPeer::ReadDefinitions(const QString& gameType) {
    const QString typeFile = TSimMatch::GameTypeFile(folder_, gameType);
    if (typeFile.isEmpty()) throw EGameError(QStringLiteral("The skin lists no game type: ") + folder_ + "gtypes.cfg");
    TConfigurationParameters definitions(PackageFileResolver::PathFor(folder_, typeFile));
    auto named = [&](const char* key) {
        return PackageFileResolver::PathFor(folder_, definitions.TakeValue(QLatin1String(key)));
    };
    bitmapsFile_ = named("objectsresources");
    kindsFile_ = named("objects");
    allotmentsFile_ = named("playersobjects");
}

int TSimPeer::ShowInfo(int kind, const QString& text) {
    // The peer left or refused the game.
    if (kind == ikOpponent) peerLeft_ = true;
    else if (kind == ikError || kind == ikErrorQuestion) {
        socketError_ = true;
        problems_ << text;
    }
    // Yes to a game or an invitation; no to reconnecting to a server that failed.
    if (kind == ikErrorQuestion) return kNo;
    if (kind == ikQuestion && options_.questionMs > 0) {
        // The question stays open as a dialog would: its own loop runs sockets and timers.
        QEventLoop loop;
        QTimer::singleShot(options_.questionMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return kind == ikQuestion ? kYes : 1;
}

void TSimPeer::ShowMatchmakingStatus(const QString& line) {
    std::fprintf(stderr, "karvel-sim: %s\n", line.toLocal8Bit().constData());
}

bool TSimPeer::HasGameType(int index) const {
    const QString wanted = MatchmakingGameTypeName(index);
    const QStringList lines =
        LoadPreparedConfigFile(PackageFileResolver::PathFor(folder_, QStringLiteral("gtypes.cfg")));
    for (const QString& line : lines) {
        QString name, value;
        int position = -1;
        if (ParseConfigLine(line, name, value, position) && name == wanted) return true;
    }
    return false;
}

void TSimPeer::AcceptInvitation(const TInvitation& invitation) {
    EndModalWait(5);
    // The settings of an accepted invitation: this copy connects to the inviter, in its game type.
    isMaster_ = true;
    if (invitation.gameType != gameType_) {
        gameType_ = invitation.gameType;
        ReadDefinitions(MatchmakingGameTypeName(gameType_));
    }
    // As the game timer's next tick would.
    QTimer::singleShot(0, session_.get(), [this, invitation] {
        Guarded([&] { session_->StartSession(true, true, invitation.address, invitation.name); });
    });
}

void TSimPeer::StartInternetSession() {
    const quint16 port = options_.peerListen > 0 ? static_cast<quint16>(options_.peerListen) : TPeerSession::kGamePort;
    session_->SetEndpoint(port, options_.listenAddress.isEmpty() ? QHostAddress(QHostAddress::Any)
                                                                 : QHostAddress(options_.listenAddress));
    if (options_.wait) session_->StartSession(false, true, QString(), QString());
    else FindOpponent();
}

void TSimPeer::FindOpponent() {
    listed_.clear();
    matchmaker_->RequestPlayerList();
    for (const TWaitingPlayer& player : listed_) {
        if (player.name != options_.find) continue;
        // Chosen in the list and OK pressed: the entry's own have-IP flag decides who connects.
        const bool opponentHasIP = player.haveIP == QLatin1String("1");
        QTimer::singleShot(0, session_.get(), [this, player, opponentHasIP] {
            Guarded([&] { session_->StartSession(true, opponentHasIP, player.address, player.name); });
        });
        return;
    }
    if (!socketError_) findTimer_->SetEnabled(true);
}

void TSimPeer::SendCellMessage(int row, int column, std::uint8_t actionKind, const QString& objectName,
                               std::uint8_t orientation) {
    ++movesSent_;
    session_->SendCellMessage(row, column, actionKind, objectName, orientation);
}

void TSimPeer::ApplyCellMove(const TCellMove& move) {
    ++movesReceived_;
    if (started_) right_->ApplyReceived(move);
}

void TSimPeer::PeerPlacementDone(bool localWasFirst) { right_->PeerPlacementDone(localWasFirst); }

void TSimPeer::SetFirstShotRule(bool peerSettles, bool localShootsOnTie) {
    right_->SetFirstShotRule(peerSettles, localShootsOnTie);
}

void TSimPeer::QuickNewGame() {
    if (session_->RequestNewGame(gameType_)) StartGame(opponent_);
}

void TSimPeer::StartApprovedGame(const QString& opponentName, int gameType) {
    // The requester's game type decides: both copies must build the same fleets.
    if (gameType != gameType_) {
        gameType_ = gameType;
        ReadDefinitions(gameType == 1 ? QStringLiteral("Classic") : QStringLiteral("Standard"));
    }
    StartGame(opponentName);
}

void TSimPeer::SessionChanged() {
    if (!options_.progress || session_ == nullptr) return;
    if (!saidListening_ && session_->Listening()) {
        saidListening_ = true;
        std::fprintf(stderr, "karvel-sim: listening\n");
    }
    if (!saidConnected_ && session_->IsConnected()) {
        saidConnected_ = true;
        std::fprintf(stderr, "karvel-sim: connected\n");
    }
}

void TSimPeer::StartGame(const QString& opponentName) {
    opponent_ = opponentName;
    if (options_.progress) std::fprintf(stderr, "karvel-sim: game started against %s\n", qPrintable(opponentName));
    left_->StopTimers();
    left_->Reset();
    right_->Reset();
    field_->ClearField();
    left_->NewGame(field_.get(), right_.get(), options_.name, 0, false, options_.leftLevel, false);
    right_->NewGame(field_.get(), left_.get(), opponentName, 0, false, 0, false);
    // Both copies of a network game play on the list's first field.
    if (poleList_->Lines().isEmpty()) throw EListError(0);
    QString fieldName, fieldFile;
    int index = -1;
    ParseConfigLine(poleList_->Lines().first(), fieldName, fieldFile, index);
    field_->Setup(fieldFile, left_.get(), background_, bitmapsFile_, kindsFile_, allotmentsFile_, 0, 0, right_.get());
    left_->Recount();
    right_->Recount();
    started_ = true;
    left_->BeginPlacement();
    right_->BeginPlacement();
}

int TSimPeer::RunModalWait() {
    QEventLoop loop;
    loops_.push_back(&loop);
    const int result = loop.exec();
    loops_.pop_back();
    return result;
}

void TSimPeer::EndModalWait(int result) {
    if (!loops_.empty()) loops_.back()->exit(result);
}

bool TSimPeer::GameOver() const { return started_ && left_->GetStage() == psIdle && right_->GetStage() == psIdle; }

PeerGameResult TSimPeer::Play() {
    PeerGameResult result;
    QElapsedTimer clock;
    clock.start();
    SetErrorPresenter([this](const QString& message) { problems_ << message; });
    struct PresenterReset {
        ~PresenterReset() { SetErrorPresenter(nullptr); }
    } presenterReset;

    QEventLoop main;
    QTimer tick;
    tick.setInterval(TickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        Guarded([&] {
            // A server request waits in a loop of its own inside a tick: the clock stands still meanwhile.
            if (advancing_) return;
            advancing_ = true;
            struct Done {
                bool& flag;
                ~Done() { flag = false; }
            } done{advancing_};
            scheduler_.AdvanceBy(TickMs * Speed);
            if (GameOver() || peerLeft_ || socketError_ || !session_->Problems().isEmpty() ||
                clock.elapsed() > TimeLimitMs)
                main.exit(0);
        });
    });
    tick.start();
    // The session's waits are nested loops; the first step runs inside the main loop.
    QTimer::singleShot(0, [&] {
        Guarded([&] {
            if (options_.InternetMode()) {
                StartInternetSession();
            } else if (options_.peerListen > 0) {
                session_->SetEndpoint(static_cast<quint16>(options_.peerListen),
                                      options_.listenAddress.isEmpty() ? QHostAddress(QHostAddress::Any)
                                                                       : QHostAddress(options_.listenAddress));
                session_->WaitForOpponent(false, QString(), QString());
            } else {
                session_->SetEndpoint(static_cast<quint16>(options_.peerPort), QHostAddress::Any);
                session_->ConnectToOpponent(options_.peerHost);
            }
        });
    });
    main.exec();
    tick.stop();
    // A copy that still waits withdraws from the server.
    if (matchmaker_) matchmaker_->PostRemoval(QStringLiteral("d"));

    result.opponent = opponent_;
    result.movesSent = movesSent_;
    result.movesReceived = movesReceived_;
    result.problems = problems_ + session_->Problems();
    result.chat = chat_;
    result.refused = session_->RefusedConnections();
    if (GameOver()) {
        result.outcome = PeerGameResult::Finished;
        result.winner = left_->IsDefeated() ? QStringLiteral("right") : QStringLiteral("left");
        // Our last move must reach the peer before the connection goes.
        session_->LeaveGame();
    } else if (!result.problems.isEmpty()) {
        result.outcome = PeerGameResult::ProtocolProblem;
        session_->LeaveGame();
    } else if (peerLeft_) {
        result.outcome = PeerGameResult::PeerLeft;
    } else {
        result.outcome = PeerGameResult::TimedOut;
        session_->LeaveGame();
    }
    return result;
}

}  // namespace karvel
