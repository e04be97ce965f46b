#pragma once

#include <QString>
#include <vector>

#include "network/matchmaking/MatchmakingMessages.h"
#include "network/matchmaking/THttpClient.h"

namespace karvel {

// The setup dialog's player list as the matchmaking fills it: the combo box with its text, the
// dialog's OK button and the button that switches searching off.
class TPlayerListView {
public:
    virtual ~TPlayerListView() = default;
    virtual bool IsInternetMode() const = 0;
    // The shown entries ("Ann (Classic)") and their players; no entry chosen afterwards.
    virtual void SetPlayerList(const QStringList& texts, const std::vector<TWaitingPlayer>& players) = 0;
    virtual void SetPlayersText(const QString& text) = 0;
    virtual void SetPlayersEnabled(bool enabled) = 0;
    virtual void SetOkEnabled(bool enabled) = 0;
    virtual void SetSearchOffVisible(bool visible) = 0;
};

// What the matchmaking needs of the copy around it: the session settings, the Internet settings,
// the dialogs and the peer window. The network window implements it in the game; karvel-sim and
// the tests implement it headless.
class TMatchmakerHost {
public:
    virtual ~TMatchmakerHost() = default;

    // Dialog results as in ShowInfo: 6 is Yes for a question.
    virtual int ShowInfo(int kind, const QString& text) = 0;

    virtual QString PlayerName() const = 0;
    virtual int GameType() const = 0;
    virtual int RightPlayerType() const = 0;
    virtual bool AvailableForInternet() const = 0;
    virtual bool IsInternet() const = 0;
    virtual bool IsMaster() const = 0;
    // Whether the current skin offers the game type.
    virtual bool HasGameType(int index) const = 0;

    // "ServerAddress", for example http://127.0.0.1:8088; the request goes to its /shared/netgame.php.
    virtual QString ServerAddress() const = 0;
    virtual int HaveIP() const = 0;
    virtual THttpProxy Proxy() const = 0;
    // The local port of the outgoing peer connection, -1 without one.
    virtual int LocalClientPort() const { return -1; }

    // The setup dialog's list as it exists now; null without a dialog.
    virtual TPlayerListView* PlayerListView() = 0;

    // An accepted invitation: end any modal wait with 5 and apply the new settings (network game
    // on the Internet as master, to the inviter's address), so the next game timer tick connects.
    virtual void AcceptInvitation(const TInvitation& invitation) = 0;
    // A line about the matchmaking for the status text, which asks nothing of the player (an
    // invitation the game could not follow, say).
    virtual void ShowMatchmakingStatus(const QString& line) = 0;
    // The player declined to reconnect: close the peer connections, end the modal wait with 2 and
    // hide the window.
    virtual void StopWaitingForPeer() = 0;
};

}  // namespace karvel
