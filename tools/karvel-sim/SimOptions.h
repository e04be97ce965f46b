#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace karvel {

// The command line of karvel-sim.
struct SimOptions {
    QString skinDir;
    QString gameType = QStringLiteral("Standard");
    int games = 0;
    std::uint32_t seed = 0;
    int leftLevel = 1;
    int rightLevel = 1;
    bool draw = true;
    bool json = false;
    QString screenshot;  // PNG of the in-memory screen as the last game ended; empty for none
    // Peer mode: one game of the left computer against a network peer.
    int peerListen = 0;     // the port to listen on; 0 when not listening
    QString listenAddress;  // empty: every address
    QString peerHost;       // the host to connect to; empty when not connecting
    int peerPort = 0;
    QString name = QStringLiteral("karvel-sim");
    // Speak only the base messages, as a copy that knows none of the protocol's additions.
    bool baseProtocol = false;
    // Keep the new-game question open this long (real time) before answering it, as a player would.
    int questionMs = 0;
    // Say on stderr when the connection is made and the game starts.
    bool progress = false;
    // Internet mode: the opponent is found through the matchmaking server at this address
    // (http://HOST:PORT); --peer-listen then only moves the game port and the listening address.
    QString matchmaker;
    bool wait = false;  // wait to be found (slave) rather than search
    QString find;       // the waiting player to search for
    int haveIP = 0;
    bool InternetMode() const { return !matchmaker.isEmpty(); }
    bool PeerMode() const { return peerListen > 0 || !peerHost.isEmpty() || InternetMode(); }
};

// Reads the arguments (without the program name). False with a message in error when they are
// not usable.
bool ParseSimOptions(const QStringList& arguments, SimOptions& options, QString& error);
QString SimUsage();

}  // namespace karvel
