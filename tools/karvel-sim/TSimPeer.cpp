#include "TSimPeer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include "TSimHost.h"
#include "TSimMatch.h"
#include "definitions/ConfigLines.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TConfigurationParameters.h"
#include "field/FieldTypes.h"
#include "field/TKVPole.h"
#include "network/peer/TKVNetworkPlayer.h"
#include "platform/GameError.h"
#include "platform/HandlerGuard.h"
#include "platform/PackageFileResolver.h"
#include "players/TKVComputerPlayer.h"

namespace karvel {

namespace {
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int TickMs = 5;
constexpr int kYes = 6;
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
    left_->SetPeerLink(this);
    right_->SetPlacementDoneSender([this](bool peerWasFirst) { session_->SendPlacementDone(peerWasFirst); });
}

TSimPeer::~TSimPeer() {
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
    else if (kind == ikError) {
        socketError_ = true;
        problems_ << text;
    }
    return kind == ikQuestion ? kYes : 1;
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

void TSimPeer::StartGame(const QString& opponentName) {
    opponent_ = opponentName;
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
            if (options_.peerListen > 0) {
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

    result.opponent = opponent_;
    result.movesSent = movesSent_;
    result.movesReceived = movesReceived_;
    result.problems = problems_ + session_->Problems();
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
