/*
 * Wires the network window and the game together in both directions. Calls from the session side
 * arrive through a set of hooks that read the settings or act on the form and the game; calls from
 * the game side leave through the peer link, the placement sender and the two session callbacks.
 * The settings are read when a hook runs, not when it is connected, so later setup changes count.
 */
#include "app/NetworkGameHooks.h"

#include "app/TGameController.h"
#include "app/TGameSettings.h"
#include "app/TMainForm.h"
#include "network/TNetworkForm.h"
#include "network/TSettingsForm.h"
#include "network/peer/TKVNetworkPlayer.h"

namespace karvel {

// The network window must exist already, since its pointer is dereferenced at once. The lambdas
// capture references to objects reached through the form, not copies, so those objects must
// outlive every hook and callback set here.
void ConnectNetworkGame(TMainForm& form, TScheduler& scheduler, TInternetSettings& internetSettings) {
    TGameController& game = form.Controller();
    TGameSettings& settings = form.Settings();
    TNetworkForm& network = *form.NetworkForm();
    TPeerSession& session = network.Session();
    TNetworkGameHooks hooks;
    hooks.showInfo = [&form](int kind, const QString& text) { return form.ShowInfo(kind, text); };
    hooks.openSetup = [&form] { form.OpenSetup(); };
    hooks.rightPlayerType = [&settings] { return settings.RightPlayerType(); };
    hooks.playerName = [&settings] { return settings.PlayerName(); };
    hooks.switchToNetworkGame = [&settings, &game](int isInternet, int gameType) {
        // The fields follow the order spelled out in startApprovedGame: here the right player's
        // type is 2, there is no address or opponent name, the copy is available for Internet play
        // (1) and is not the master (0).
        game.StoreSetup(TSetupChoice{settings.PlayerName(), 2, isInternet, gameType, QString(), 1, 0, 1, QString()});
    };
    hooks.startApprovedGame = [&settings, &game](const QString& name, int gameType) {
        // The requester's game type, or the two copies would play different fleets.
        if (settings.GameType() != gameType)
            game.StoreSetup(TSetupChoice{settings.PlayerName(), settings.RightPlayerType(), settings.IsInternet(),
                                         gameType, settings.IPAddress(), settings.AvailableForInternet(),
                                         settings.IsMaster(), 1, QString()});
        game.StartGame(false, QStringLiteral("skin"), settings.PlayerName(), 0, name, 0, 0, false);
    };
    hooks.setApprovedOpponentName = [&game](const QString& name) { game.SetApprovedOpponentName(name); };
    hooks.quickNewGame = [&game] { game.QuickNewGame(); };
    hooks.applyCellMove = [&game](const TCellMove& move) {
        // A move that comes when the right player is no network player is dropped.
        if (game.RightPlayerIsNetwork()) game.NetworkPlayer().ApplyReceived(move);
    };
    hooks.peerPlacementDone = [&game](bool localWasFirst) {
        if (game.RightPlayerIsNetwork()) game.NetworkPlayer().PeerPlacementDone(localWasFirst);
    };
    hooks.setFirstShotRule = [&game](bool settles, bool wins) { game.NetworkPlayer().SetFirstShotRule(settles, wins); };
    // Internet matchmaking: the settings it sends, the current setup dialog's list, and an accepted
    // invitation that makes this copy the master connecting to the inviter.
    hooks.gameType = [&settings] { return static_cast<int>(settings.GameType()); };
    hooks.isInternet = [&settings] { return settings.IsInternet() != 0; };
    hooks.isMaster = [&settings] { return settings.IsMaster() != 0; };
    hooks.availableForInternet = [&settings] { return settings.AvailableForInternet() != 0; };
    hooks.hasGameType = [&form](int index) { return form.GameTypes().HasGameType(index); };
    hooks.playerListView = [&form]() -> TPlayerListView* { return form.SetupForm(); };
    hooks.acceptInvitation = [&settings, &game](const TInvitation& invitation) {
        // The reverse of switchToNetworkGame: the inviter's address and name are filled in,
        // availability is 0 and master is 1.
        game.ApplySetup(TSetupChoice{settings.PlayerName(), 2, 1, invitation.gameType, invitation.address, 0, 1, 1,
                                     invitation.name});
    };
    // The hooks are moved away here, so a new one has to be assigned above this line.
    network.SetGameHooks(std::move(hooks));
    network.StartMatchmaking(scheduler, form.PackageFolder(), internetSettings);
    game.SetPeerLink(&session);
    game.NetworkPlayer().SetPlacementDoneSender(
        [&session](bool peerWasFirst) { session.SendPlacementDone(peerWasFirst); });
    game.SetNetworkSession(
        [&settings, &game, &session] {
            // The role, address and opponent are looked up at each session start, so an invitation
            // accepted meanwhile is used.
            session.StartSession(settings.IsMaster() != 0, game.OpponentHasIP() != 0, settings.IPAddress(),
                                 game.ChosenOpponentName());
        },
        [&settings, &session] { session.LeaveSession(settings.AvailableForInternet() != 0); });
}

}  // namespace karvel
