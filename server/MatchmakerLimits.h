#pragma once

#include <cstddef>
#include <cstdint>

namespace karvel {

// Every bound the server keeps; the command line can change each one.
struct TMatchmakerLimits {
    std::size_t maxBodyBytes = 4096;
    std::size_t maxWaiters = 50000;
    std::size_t maxInvitationsPerWaiter = 8;
    std::size_t maxInvitations = 50000;
    // A list answer names at most this many waiters (the game shows them in one combo box).
    std::size_t maxListed = 500;
    std::int64_t waiterLifetimeMs = 90000;
    std::int64_t invitationLifetimeMs = 300000;
    // Token bucket per client address: a game polls every 30 s; players behind one NAT share a bucket.
    double requestsPerSecond = 2.0;
    double requestBurst = 30.0;
    std::size_t maxTrackedAddresses = 100000;

    // HTTP. A request (headers and body) must arrive whole within requestTimeMs of its connection
    // opening, however its bytes trickle in; a kept-alive connection must bring its next request
    // whole within idleTimeMs of the last answer.
    std::int64_t requestTimeMs = 5000;
    std::int64_t idleTimeMs = 10000;
    // The request line and headers together; the game sends about 200 bytes.
    std::size_t maxHeaderBytes = 4096;
    std::size_t maxConnections = 4000;
    // Connections one address may hold at once; more are closed as they are accepted. Players
    // behind one NAT share it, but each holds a connection only for the moment of its request.
    std::size_t maxConnectionsPerAddress = 16;
};

}  // namespace karvel
