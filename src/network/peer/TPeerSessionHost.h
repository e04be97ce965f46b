#pragma once

#include <QString>

#include "network/peer/TPeerFramer.h"

namespace karvel {

// What the peer session needs of the copy around it: the game, the dialogs and the window. The
// network window and the main window implement it in the game; karvel-sim and tests implement
// it headless.
class TPeerSessionHost {
public:
    virtual ~TPeerSessionHost() = default;

    // Dialog results as in ShowInfo: 6 is Yes for a question.
    virtual int ShowInfo(int kind, const QString& text) = 0;
    virtual void OpenSetup() = 0;
    virtual int RightPlayerType() const = 0;
    virtual QString PlayerName() const = 0;
    // The network game is on the Internet: a wait for a peer also polls the matchmaking server.
    virtual bool IsInternet() const { return false; }
    // An approval turned a computer game into a network game (StoreSetup of the new settings).
    virtual void SwitchToNetworkGame(int isInternet, int gameType) = 0;
    // Starts the approved game with the peer's name (the game's StartGame), of the game type the
    // peer asked for: both copies must play the same definitions.
    virtual void StartApprovedGame(const QString& opponentName, int gameType) = 0;
    virtual void SetApprovedOpponentName(const QString& name) = 0;
    virtual void QuickNewGame() = 0;
    // One received cell action, for the right-hand player when it is the network opponent.
    virtual void ApplyCellMove(const TCellMove& move) = 0;
    // The peer's "PlacementDone".
    virtual void PeerPlacementDone(bool localWasFirst) = 0;
    // Whether the peer settles a tie of the first shot, and whether our player wins the tie.
    virtual void SetFirstShotRule(bool peerSettles, bool localShootsOnTie) = 0;
    virtual void ChatLineArrived(const QString& line) = 0;

    // The modal wait: runs until EndModalWait and returns its result.
    virtual int RunModalWait() = 0;
    virtual void EndModalWait(int result) = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    // Status, counters or the enabled state of the chat input and Cancel changed.
    virtual void SessionChanged() {}
};

}  // namespace karvel
