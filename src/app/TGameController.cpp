#include "app/TGameController.h"

#include <QDateTime>

#include "app/TGameSettings.h"
#include "app/TGameWindow.h"
#include "definitions/ConfigLines.h"
#include "definitions/TCfgPoleList.h"
#include "definitions/TConfigurationParameters.h"
#include "field/FieldTypes.h"
#include "field/TKVPole.h"
#include "network/peer/TKVNetworkPlayer.h"
#include "platform/GameError.h"
#include "platform/PackageFileResolver.h"
#include "players/TKVComputerPlayer.h"
#include "players/TKVHumanPlayer.h"

namespace karvel {

namespace {
constexpr int FirstTickDelay = 10;
constexpr int TickInterval = 1000;

void FirstField(const TCfgPoleList& list, QString& name, QString& fileName) {
    if (list.Lines().isEmpty()) throw EListError(0);
    int index = -1;
    ParseConfigLine(list.Lines().first(), name, fileName, index);
}
}  // namespace

TGameController::TGameController(TGameWindow& window, TScheduler& scheduler, TGameSettings& settings)
    : window_(window),
      scheduler_(scheduler),
      settings_(settings),
      random_(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())),
      gameTimeTimer_(scheduler),
      levelSetting_(settings.Level()) {
    field_ = std::make_unique<TKVPole>(window_, scheduler_, window_.PackageFolder());
    human_ = std::make_unique<TKVHumanPlayer>(scheduler_);
    computer_ = std::make_unique<TKVComputerPlayer>(scheduler_, random_);
    network_ = std::make_unique<TKVNetworkPlayer>(scheduler_);
    rightPlayer_ = computer_.get();
    gameTimeTimer_.SetInterval(FirstTickDelay);
    gameTimeTimer_.SetOnTimer([this] { GameTimeTimerTimer(); });
    gameTimeTimer_.SetEnabled(true);
}

TGameController::~TGameController() { Shutdown(); }

void TGameController::Shutdown() {
    gameTimeTimer_.SetEnabled(false);
    if (computer_) computer_->StopTimers();
    if (human_) human_->Reset();
    if (computer_) computer_->Reset();
    if (network_) network_->Reset();
    if (field_) field_->ClearField();
}

bool TGameController::RightPlayerIsComputer() const { return rightPlayer_ == computer_.get(); }

bool TGameController::RightPlayerIsNetwork() const { return rightPlayer_ == network_.get(); }

void TGameController::SetPeerLink(TPeerLink* link) { human_->SetPeerLink(link); }

bool TGameController::StartGame(bool unpackSkin, const QString& skinName, const QString& humanName, int humanWins,
                                const QString& opponentName, int opponentWins, int opponentLevel, bool resumed) {
    // The opponent the settings name, also when the peer refuses or the request is cancelled: the
    // panel and the commands (the level menu) must not turn to the computer then.
    const bool networkGame = settings_.RightPlayerType() == 2;
    rightPlayer_ = networkGame ? static_cast<TKVPlayer*>(network_.get()) : computer_.get();
    if (networkGame && (!requestNetworkGame_ || !requestNetworkGame_(settings_.GameType()))) return false;
    if (unpackSkin && !window_.UnpackSkinPackage()) return false;

    if (window_.IsMinimized()) window_.RestoreFromTray();
    window_.UnpackSoundPackage();
    window_.LoadSkin(skinName);

    human_->Reset();
    computer_->StopTimers();
    computer_->Reset();
    network_->Reset();
    field_->ClearField();
    field_->SetSkinFolder(window_.PackageFolder());

    human_->NewGame(field_.get(), rightPlayer_, humanName, humanWins, settings_.CheckAround(), 0, resumed);
    if (opponentLevel > 0 && RightPlayerIsComputer()) rightPlayer_->SetLevel(opponentLevel);
    QString rightName = opponentName;
    if (rightName.isEmpty() && !RightPlayerIsComputer() && !approvedOpponentName_.isEmpty())
        rightName = approvedOpponentName_;
    const int level = restartAuto_ ? -1 : levelSetting_;
    rightPlayer_->NewGame(field_.get(), human_.get(), rightName, opponentWins, false, level, resumed);

    QString bitmapsFile, kindsFile, allotmentsFile;
    ReadDefinitions(bitmapsFile, kindsFile, allotmentsFile);

    QString fieldName, fieldFile;
    // Both copies of a network game must play on the same field: they take the list's first.
    if (networkGame) FirstField(window_.PoleList(), fieldName, fieldFile);
    else window_.PoleList().ChooseField(random_, fieldName, fieldFile);
    const QPoint origin = window_.FieldOrigin();
    field_->Setup(fieldFile, human_.get(), window_.Background(), bitmapsFile, kindsFile, allotmentsFile, origin.x(),
                  origin.y(), rightPlayer_);
    // Both panels fill at once, before anyone has moved.
    human_->Recount();
    rightPlayer_->Recount();

    if (sessionState_ > 0) {
        human_->BeginPlacement();
        rightPlayer_->BeginPlacement();
    }
    gameTimeTimer_.SetEnabled(true);
    return true;
}

void TGameController::ReadDefinitions(QString& bitmapsFile, QString& kindsFile, QString& allotmentsFile) {
    const QString folder = window_.PackageFolder();
    definitions_.reset();
    definitions_ = std::make_unique<TConfigurationParameters>(
        PackageFileResolver::PathFor(folder, window_.GameTypeFile(settings_.GameType())));
    bitmapsFile = PackageFileResolver::PathFor(folder, definitions_->TakeValue(QStringLiteral("objectsresources")));
    kindsFile = PackageFileResolver::PathFor(folder, definitions_->TakeValue(QStringLiteral("objects")));
    allotmentsFile = PackageFileResolver::PathFor(folder, definitions_->TakeValue(QStringLiteral("playersobjects")));
}

void TGameController::QuickNewGame() {
    StartGame(false, QStringLiteral("skin"), settings_.PlayerName(), 0, QString(), 0, 0, false);
}

void TGameController::ApplySetup(const TSetupChoice& choice) {
    opponentHasIP_ = choice.opponentHasIP;
    chosenOpponentName_ = choice.chosenOpponentName;
    StoreSetup(choice);
    settingsPending_ = true;
    gameTimeTimer_.SetEnabled(true);
}

void TGameController::StoreSetup(const TSetupChoice& choice) {
    settings_.StoreSetup(choice.playerName, choice.rightPlayerType, static_cast<std::uint8_t>(choice.isInternet),
                         static_cast<std::uint8_t>(choice.gameType), choice.address,
                         static_cast<std::uint8_t>(choice.availableForInternet),
                         static_cast<std::uint8_t>(choice.isMaster));
}

void TGameController::StartSession() {
    if (settings_.RightPlayerType() == 2) {
        if (startNetwork_) startNetwork_();
        else window_.ShowInfo(ikNotice, QStringLiteral("Network games are not available in this version of Karvel."));
        return;
    }
    if (leaveNetwork_) leaveNetwork_();
    StartGame(false, QStringLiteral("skin"), settings_.PlayerName(), 0, QString(), 0, 0, false);
}

void TGameController::GameTimeTimerTimer() {
    // The match clock runs on between games; the shown time stops with "Game over" and takes the
    // match's time again with the next game.
    if (human_->GetStage() != psIdle) window_.ShowTime(TKVPole::ElapsedText(human_->ElapsedTime()));
    if (skinChangePending_) {
        gameTimeTimer_.SetEnabled(false);
        skinChangePending_ = false;
        // Whatever the new skin does, the clock and the later steps (another skin choice) go on.
        struct TimerBackOn {
            TThreadedTimer& timer;
            ~TimerBackOn() { timer.SetEnabled(true); }
        } backOn{gameTimeTimer_};
        // A package that fails to unpack or load keeps the working skin and game, and its path is
        // not stored.
        if (StartGame(true, QStringLiteral("skin"), settings_.PlayerName(), 0, QString(), 0, 0, false))
            settings_.SetSkinFileName(window_.SkinFileName());
    }
    if (settingsPending_) {
        settingsPending_ = false;
        StartSession();
    }
    if (sessionState_ == 0) {
        sessionState_ = 1;
        gameTimeTimer_.SetInterval(TickInterval);
        SleepWhileIdle();  // before the dialog, whose own loop would see the next tick
        if (openSetup_) openSetup_();
        return;
    }
    SleepWhileIdle();
}

void TGameController::SleepWhileIdle() {
    // Between games the clock stands still and nothing is due: the timer sleeps until a game
    // starts, the setup is confirmed or a skin is chosen, each of which wakes it.
    if (human_->GetStage() == psIdle && !skinChangePending_ && !settingsPending_) gameTimeTimer_.SetEnabled(false);
}

void TGameController::RequestSkinChange() {
    skinChangePending_ = true;
    gameTimeTimer_.SetEnabled(true);
}

void TGameController::ChooseLevel(int level) {
    // From a fixed level back to Auto, the computer starts Auto again at level 1.
    restartAuto_ = levelSetting_ != 0 && level == 0;
    levelSetting_ = level;
    settings_.SetLevel(level);
    QuickNewGame();
    restartAuto_ = false;
}

void TGameController::SetCheckAround(bool on) {
    settings_.SetCheckAround(on);
    human_->SetCheckAround(on);
}

}  // namespace karvel
