#include "TSimMatch.h"

#include <QElapsedTimer>

#include "TSimHost.h"
#include "TSimReferee.h"
#include "definitions/ConfigLines.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TConfigurationParameters.h"
#include "field/TKVPole.h"
#include "platform/GameError.h"
#include "platform/HandlerGuard.h"
#include "platform/PackageFileResolver.h"
#include "players/TKVComputerPlayer.h"

namespace karvel {

namespace {
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
}  // namespace

QString TSimMatch::GameTypeFile(const QString& skinFolder, const QString& gameType) {
    QStringList lines = LoadPreparedConfigFile(PackageFileResolver::PathFor(skinFolder, QStringLiteral("gtypes.cfg")));
    QString first;
    for (const QString& line : lines) {
        QString name, value;
        int index = -1;
        if (!ParseConfigLine(line, name, value, index)) continue;
        if (name == gameType) return value;
        if (first.isEmpty()) first = value;
    }
    return first;
}

TSimMatch::TSimMatch(const SimOptions& options) : options_(options), random_(options.seed) {
    folder_ = options_.skinDir;
    if (!folder_.endsWith(QLatin1Char('/'))) folder_ += QLatin1Char('/');

    host_ = std::make_unique<TSimHost>(options_.draw, ScreenWidth, ScreenHeight);
    field_ = std::make_unique<TKVPole>(*host_, scheduler_, folder_);
    field_->SetDrawingEnabled(options_.draw);
    left_ = std::make_unique<TKVComputerPlayer>(scheduler_, random_);
    right_ = std::make_unique<TKVComputerPlayer>(scheduler_, random_);
    referee_ = std::make_unique<TSimReferee>(*left_, *right_);
    left_->SetObserver(referee_.get());
    right_->SetObserver(referee_.get());

    background_ = QImage(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
    background_.fill(Qt::darkBlue);

    // The game type's file is read once: it is the same for every game of the run.
    const QString typeFile = GameTypeFile(folder_, options_.gameType);
    if (typeFile.isEmpty()) throw EGameError(QStringLiteral("The skin lists no game type: ") + folder_ + "gtypes.cfg");
    TConfigurationParameters definitions(PackageFileResolver::PathFor(folder_, typeFile));
    definitions.TakeValue(QStringLiteral("objres"));
    auto named = [&](const char* key) {
        return PackageFileResolver::PathFor(folder_, definitions.TakeValue(QLatin1String(key)));
    };
    bitmapsFile_ = named("objectsresources");
    kindsFile_ = named("objects");
    allotmentsFile_ = named("playersobjects");
    poleList_ = std::make_unique<TCfgPoleList>(QStringLiteral("polelist.cfg"), folder_);
}

TSimMatch::~TSimMatch() {
    // The players free their objects before the field goes.
    left_->Reset();
    right_->Reset();
    field_->ClearField();
}

bool TSimMatch::PlayGame(int stopAfterShots) {
    left_->Reset();
    right_->Reset();
    field_->ClearField();
    left_->NewGame(field_.get(), right_.get(), QStringLiteral("Left"), 0, false, options_.leftLevel, false);
    right_->NewGame(field_.get(), left_.get(), QStringLiteral("Right"), 0, false, options_.rightLevel, false);

    QString fieldName, fieldFile;
    poleList_->ChooseField(random_, fieldName, fieldFile);
    field_->Setup(fieldFile, left_.get(), background_, bitmapsFile_, kindsFile_, allotmentsFile_, 0, 0, right_.get());

    TSimReferee& referee = *referee_;
    referee.BeginGame(*field_);
    const qint64 start = scheduler_.Now();
    left_->BeginPlacement();
    right_->BeginPlacement();

    bool broke = false;
    while (!referee.Over()) {
        if (stopAfterShots > 0 && referee.Shots() >= stopAfterShots) {
            referee.Abandon();
            return true;
        }
        if (referee.Shots() > MaxShotsPerGame) {
            referee.Violation(QStringLiteral("no end within %1 moves").arg(MaxShotsPerGame));
            broke = true;
            break;
        }
        if (referee.PlacementTries() > MaxPlacementTriesPerGame) {
            referee.Violation(QStringLiteral("placement did not finish within %1 tries").arg(MaxPlacementTriesPerGame));
            broke = true;
            break;
        }
        if (!scheduler_.Step()) {
            referee.Violation(QStringLiteral("the game stalled: no timer is running"));
            broke = true;
            break;
        }
        referee.AfterStep();
    }
    if (broke) referee.Abandon();
    if (broke || stopAfterShots > 0) return false;
    referee.EndGame();
    ++finished_;
    totalShots_ += referee.Shots();
    totalVirtualMs_ += scheduler_.Now() - start;
    if (referee.Winner() == 0) {
        ++leftWins_;
        totalWinnerShots_ += referee.AttackShots(0);
    } else if (referee.Winner() == 1) {
        ++rightWins_;
        totalWinnerShots_ += referee.AttackShots(1);
    }
    return true;
}

SimResult TSimMatch::Run() {
    SimResult result;
    // An error inside a timer tick is a fault of the game: it counts as a broken rule.
    SetErrorPresenter([this](const QString& message) { referee_->Violation(QStringLiteral("error: ") + message); });
    // A skin that breaks while a game is built ends the run; the presenter must not outlive it.
    struct PresenterReset {
        ~PresenterReset() { SetErrorPresenter(nullptr); }
    } presenterReset;
    QElapsedTimer clock;
    clock.start();
    for (int game = 0; game < options_.games; ++game) PlayGame();
    const qint64 elapsed = clock.nsecsElapsed();
    if (!options_.screenshot.isEmpty() && !host_->Screen().copy(host_->DrawnArea()).save(options_.screenshot, "PNG"))
        throw EGameError(QStringLiteral("Cannot write the screenshot %1").arg(options_.screenshot));

    result.games = options_.games;
    result.finished = finished_;
    result.violations = referee_->ViolationCount();
    result.violationTexts = referee_->ViolationTexts();
    result.messages = host_->Messages();
    result.leftWins = leftWins_;
    result.rightWins = rightWins_;
    if (finished_ > 0) {
        result.avgMoves = static_cast<double>(totalShots_) / finished_;
        const int won = leftWins_ + rightWins_;
        result.avgShotsWinner = won > 0 ? static_cast<double>(totalWinnerShots_) / won : 0.0;
        result.virtualSecondsPerGame = static_cast<double>(totalVirtualMs_) / 1000.0 / finished_;
    }
    result.gamesPerSecond = elapsed > 0 ? options_.games * 1e9 / static_cast<double>(elapsed) : 0.0;
    return result;
}

}  // namespace karvel
