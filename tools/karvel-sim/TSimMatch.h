#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "SimOptions.h"
#include "platform/TGameRandom.h"
#include "platform/TVirtualScheduler.h"

namespace karvel {

class TCfgPoleList;
class TKVComputerPlayer;
class TKVPole;
class TSimHost;
class TSimReferee;

struct SimResult {
    int games = 0;
    int finished = 0;
    int violations = 0;
    int leftWins = 0;
    int rightWins = 0;
    double avgMoves = 0.0;
    double avgShotsWinner = 0.0;
    double gamesPerSecond = 0.0;
    double virtualSecondsPerGame = 0.0;
    QStringList violationTexts;
    QStringList messages;
};

// A match of computer against computer on the real field and player code, in virtual time.
// The left computer is player 0 of the field. One generator, seeded once, drives every choice.
class TSimMatch {
public:
    // Raises the game's file and conversion errors when the skin cannot be read.
    explicit TSimMatch(const SimOptions& options);
    ~TSimMatch();

    // Plays one game; false when it broke off (no end, a stall). With stopAfterShots > 0 the game
    // is left running once that many shots were made (for measurements), and the result is
    // whether it got there.
    bool PlayGame(int stopAfterShots = 0);
    SimResult Run();

    TVirtualScheduler& Scheduler() { return scheduler_; }
    TSimReferee& Referee() { return *referee_; }
    TKVPole& Field() { return *field_; }
    TKVComputerPlayer& Left() { return *left_; }
    TKVComputerPlayer& Right() { return *right_; }

    // The definition file of a game type, from the skin's "gtypes.cfg": the first listed name
    // equal to gameType, else the first listed file. Empty when the list names none.
    static QString GameTypeFile(const QString& skinFolder, const QString& gameType);

    static constexpr int MaxShotsPerGame = 10000;
    static constexpr int MaxPlacementTriesPerGame = 200000;

private:
    SimOptions options_;
    QString folder_;
    TVirtualScheduler scheduler_;
    TGameRandom random_;
    std::unique_ptr<TSimHost> host_;
    std::unique_ptr<TKVPole> field_;
    std::unique_ptr<TKVComputerPlayer> left_;
    std::unique_ptr<TKVComputerPlayer> right_;
    std::unique_ptr<TSimReferee> referee_;
    std::unique_ptr<TCfgPoleList> poleList_;
    QString bitmapsFile_, kindsFile_, allotmentsFile_;
    QImage background_;
    long long totalShots_ = 0;
    long long totalWinnerShots_ = 0;
    long long totalVirtualMs_ = 0;
    int finished_ = 0;
    int leftWins_ = 0;
    int rightWins_ = 0;
};

}  // namespace karvel
