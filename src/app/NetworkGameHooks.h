#pragma once

namespace karvel {

class TInternetSettings;
class TMainForm;
class TScheduler;

// Joins the network window's session to the game: the session reaches the game and the window
// through its hooks, and the game's moves and session starts reach the session. Starts the
// matchmaking client with the package folder for its request files.
void ConnectNetworkGame(TMainForm& form, TScheduler& scheduler, TInternetSettings& internetSettings);

}  // namespace karvel
