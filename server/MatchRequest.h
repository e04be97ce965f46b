#pragma once

#include <string>

namespace karvel {

// The four things the game asks of the matchmaking server (the body's t value).
enum class TMatchRequestKind { mkWait, mkList, mkInvite, mkRemove };

// One request of the game, its values decoded and checked.
struct TMatchRequest {
    TMatchRequestKind kind = TMatchRequestKind::mkWait;
    std::string name;            // n: the asker's player name
    std::string addresses;       // ip: the asker's IPv4 addresses joined by 'I' (may be empty)
    int gameType = 0;            // gt: 0 Standard, 1 Classic
    int port = -1;               // p: the asker's client socket port, -1 without one
    int version = 0;             // nv (wait and gl only)
    std::string invitedAddress;  // nip (nc only): the invited waiter's address as listed
    std::string invitedName;     // nn (nc only)
    std::string removalKind;     // deltype (del only): "1" a peer connected, "d" stopped waiting
    bool haveIp = false;         // haveip: the asker says it can be reached from the Internet
};

}  // namespace karvel
