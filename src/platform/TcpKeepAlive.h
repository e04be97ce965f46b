#pragma once

#include <QtGlobal>

namespace karvel {

// How soon a connection whose peer has silently gone is given up: after `idleSeconds` without
// traffic the system asks the peer, every `intervalSeconds`, and after `probes` unanswered asks the
// socket fails. A cable pulled or a router gone then ends in an error instead of a wait forever.
struct TKeepAlive {
    int idleSeconds = 30;
    int intervalSeconds = 10;
    int probes = 3;
};

// Turns it on for a connected socket; false when the system refuses (or the descriptor is -1).
bool EnableTcpKeepAlive(qintptr descriptor, const TKeepAlive& keepAlive);

}  // namespace karvel
