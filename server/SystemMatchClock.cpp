#include "SystemMatchClock.h"

#include <chrono>

namespace karvel {

std::int64_t TSystemMatchClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace karvel
