#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "TestSkin.h"
#include "field/TFieldHost.h"
#include "field/TKVPole.h"
#include "platform/TGameRandom.h"
#include "platform/TVirtualScheduler.h"
#include "players/TKVComputerPlayer.h"
#include "players/TKVHumanPlayer.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(" ")).toStdString() << '}';
}
QT_END_NAMESPACE

namespace karvel::test {

// The main window as the players' tests see it: it remembers what it was asked to do.
class RecordingHost : public TFieldHost {
public:
    RecordingHost();
    void EnterPlacement() override { ++enterPlacement; }
    void LeavePlacement() override { ++leavePlacement; }
    void LayoutObjectButtons() override { ++layoutButtons; }
    int ShowInfo(int kind, const QString& text) override;
    void ShowMessage(const QString& text) override { messages.append(text); }
    void ShowLeftPlayer(const QString& name, const QString& stageText, int percent, const QString& timeText,
                        const QString& scoreText, const QString& shipsAfloat) override;
    void ShowRightPlayer(const QString& name, const QString& levelText, int percent,
                         const QString& shipsAfloat) override;
    int PaintBoxCursor() const override { return cursor; }
    void SetPaintBoxCursor(int c) override { cursor = c; }
    void NudgePointer() override {}
    void ReleaseMouseCapture() override {}
    void PlaySoundCue(int cue) override { cues.push_back(cue); }
    QImage* ScreenImage() override { return &screen; }
    void ScreenChanged(const QRect&) override {}

    QImage screen;
    int enterPlacement = 0, leavePlacement = 0, layoutButtons = 0;
    int cursor = 15;
    std::vector<int> cues;
    std::vector<std::pair<int, QString>> infos;
    QStringList messages;
    QString leftName, leftStage, leftScore, leftShips, rightName, rightLevel, rightShips;
    int leftPercent = -1, rightPercent = -1;
};

// The players with a way into their lists and counts, for the cases that need a given state.
class TestableHuman : public TKVHumanPlayer {
public:
    using TKVHumanPlayer::TKVHumanPlayer;
    void SetCounts(int remaining, int total) {
        remainingStrength_ = remaining;
        totalStrength_ = total;
    }
    void SetLostLastGame(bool lost) { lostLastGame_ = lost; }
};

class TestableComputer : public TKVComputerPlayer {
public:
    using TKVComputerPlayer::TKVComputerPlayer;
    void PushShot(const QString& cell) { shotList_.append(cell); }
    void SetLostLastGame(bool lost) { lostLastGame_ = lost; }
};

// One placement: the top-left box corner and the orientation.
struct Spot {
    int row, column, orientation;
};

// A human (left, player 0) against a computer (right, player 1) on a generated skin.
class PlayerTestBed {
public:
    explicit PlayerTestBed(const std::vector<SkinKind>& kinds);
    ~PlayerTestBed();

    // Resets both players and builds a new game, as the controller does.
    void NewGame(bool checkAround = false, int computerLevel = 1);
    void BeginPlacement();
    // Places the player's objects in list order at the given spots, through Move.
    void Place(TKVPlayer& player, const std::vector<Spot>& spots);
    // Runs virtual time until nothing is due for `milliseconds`, or that much time passed.
    void Advance(qint64 milliseconds) { scheduler.AdvanceBy(milliseconds); }

    QTemporaryDir dir;
    QString folder;
    TVirtualScheduler scheduler;
    TGameRandom random{7};
    RecordingHost host;
    TKVPole field;
    TestableHuman human;
    TestableComputer computer;
};

// The protocol fleet: a turnable two-cell ship, a one-cell ship and a mine a side.
std::vector<SkinKind> SmallFleet();
// Where the small fleet lies: left ship2 on 0,0-0,1, ship1 on 2,0, mine on 4,0; right the same
// eleven columns further.
std::vector<Spot> LeftSpots();
std::vector<Spot> RightSpots();
// Every cell of rows 0-9 in the given columns, row by row, as the lists write them.
QStringList CellsOf(int firstColumn, int lastColumn);

// Whether the cue list holds cue.
bool HasCue(const RecordingHost& host, int cue);

}  // namespace karvel::test
