#pragma once

#include "MatchClock.h"

namespace karvel {

// Wall time in milliseconds since the epoch.
class TSystemMatchClock : public TMatchClock {
public:
    std::int64_t NowMs() override;
};

}  // namespace karvel
