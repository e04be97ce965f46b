#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/TGameRandom.h"
#include "platform/TThreadedTimer.h"

namespace karvel {

class TConfigurationParameters;
class TGameSettings;
class TGameWindow;
class TKVComputerPlayer;
class TKVHumanPlayer;
class TKVNetworkPlayer;
class TKVPlayer;
class TKVPole;
class TPeerLink;

// What the setup dialog hands over (the values of one confirmed setup).
struct TSetupChoice {
    QString playerName;
    int rightPlayerType = 1;
    int isInternet = 0;
    int gameType = 0;
    QString address;
    int availableForInternet = 0;
    int isMaster = 1;
    int opponentHasIP = 1;
    QString chosenOpponentName;
};

// The game controller: it owns the field and the players, builds every new game from the skin's
// definition files and runs the game timer with its deferred steps. It draws nothing itself; the
// main window is its TGameWindow.
class TGameController {
public:
    // Opens the setup dialog with the current settings (the main window shows it modally).
    using SetupOpener = std::function<void()>;
    // Asks the network window for a new game; true when the peer approved.
    using NetworkRequest = std::function<bool(int gameType)>;

    TGameController(TGameWindow& window, TScheduler& scheduler, TGameSettings& settings);
    ~TGameController();
    TGameController(const TGameController&) = delete;
    TGameController& operator=(const TGameController&) = delete;

    void SetSetupOpener(SetupOpener opener) { openSetup_ = std::move(opener); }
    void SetNetworkRequest(NetworkRequest request) { requestNetworkGame_ = std::move(request); }
    // The network branch of StartSession (connect or listen) and leaving the peer when the
    // session turns to the computer; both belong to the network window.
    void SetNetworkSession(std::function<void()> start, std::function<void()> leave) {
        startNetwork_ = std::move(start);
        leaveNetwork_ = std::move(leave);
    }
    // Where the human's moves go out to the peer; not owned.
    void SetPeerLink(TPeerLink* link);

    // The only way a game begins. Returns false when it stopped before the game was built
    // (a refused network game or a skin package that could not be unpacked).
    bool StartGame(bool unpackSkin, const QString& skinName, const QString& humanName, int humanWins,
                   const QString& opponentName, int opponentWins, int opponentLevel, bool resumed);
    void QuickNewGame();
    void ApplySetup(const TSetupChoice& choice);
    void StoreSetup(const TSetupChoice& choice);
    void StartSession();
    void GameTimeTimerTimer();

    // The level menu's items (level 0 is Auto) after the player agreed to a new game.
    void ChooseLevel(int level);
    void SetCheckAround(bool on);
    // The level rule of the coming games (0 Auto, 1 to 7 fixed). A resumed match sets it without
    // storing it; the level menu stores it too.
    int LevelSetting() const { return levelSetting_; }
    void SetLevelSetting(int level) { levelSetting_ = level; }
    // The new skin comes with the next tick of the game timer, which wakes for it.
    void RequestSkinChange();

    int SessionState() const { return sessionState_; }
    void SetSessionState(int state) { sessionState_ = state; }
    bool SettingsPending() const { return settingsPending_; }
    bool SkinChangePending() const { return skinChangePending_; }

    TKVPole& GameField() const { return *field_; }
    TKVHumanPlayer& HumanPlayer() const { return *human_; }
    TKVComputerPlayer& ComputerPlayer() const { return *computer_; }
    TKVNetworkPlayer& NetworkPlayer() const { return *network_; }
    TKVPlayer* RightPlayer() const { return rightPlayer_; }
    bool RightPlayerIsNetwork() const;
    bool RightPlayerIsComputer() const;
    TThreadedTimer& GameTimeTimer() { return gameTimeTimer_; }
    TGameSettings& Settings() const { return settings_; }
    TScheduler& Scheduler() const { return scheduler_; }
    // The game logic's generator (fields, the computer); seeded from the clock, tests seed it again.
    TGameRandom& Random() { return random_; }

    const QString& ApprovedOpponentName() const { return approvedOpponentName_; }
    void SetApprovedOpponentName(const QString& name) { approvedOpponentName_ = name; }
    int OpponentHasIP() const { return opponentHasIP_; }
    const QString& ChosenOpponentName() const { return chosenOpponentName_; }

    // Frees the players' objects and the field before the window goes.
    void Shutdown();

private:
    void SleepWhileIdle();
    void ReadDefinitions(QString& bitmapsFile, QString& kindsFile, QString& allotmentsFile);

    TGameWindow& window_;
    TScheduler& scheduler_;
    TGameSettings& settings_;
    TGameRandom random_;
    std::unique_ptr<TKVPole> field_;
    std::unique_ptr<TKVHumanPlayer> human_;
    std::unique_ptr<TKVComputerPlayer> computer_;
    std::unique_ptr<TKVNetworkPlayer> network_;
    TKVPlayer* rightPlayer_ = nullptr;
    std::unique_ptr<TConfigurationParameters> definitions_;
    TThreadedTimer gameTimeTimer_;

    SetupOpener openSetup_;
    NetworkRequest requestNetworkGame_;
    std::function<void()> startNetwork_, leaveNetwork_;

    int sessionState_ = 0;
    bool settingsPending_ = false;
    bool skinChangePending_ = false;
    int levelSetting_ = 0;
    // The one new game after switching from a fixed level to Auto.
    bool restartAuto_ = false;
    int opponentHasIP_ = 1;
    QString chosenOpponentName_;
    QString approvedOpponentName_;
};

}  // namespace karvel
