#pragma once

#include <cstdint>

namespace karvel {

// The server's notion of now, in milliseconds. Waiters are stored with these times, so the real clock
// is wall time (a restarted server reads its database in the same terms); tests pass a clock of their own.
class TMatchClock {
public:
    virtual ~TMatchClock() = default;
    virtual std::int64_t NowMs() = 0;
};

}  // namespace karvel
