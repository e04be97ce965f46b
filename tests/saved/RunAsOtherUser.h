#pragma once

#include <functional>
#include <sys/types.h>
#include <unistd.h>

namespace karvel::test {

// Runs `body` without the owner's rights on the test's files: a plain user is that already (the
// caller removes its own write bit); root, whom permissions do not stop, takes the rights of
// "nobody" for the call. False when that is impossible here and the body did not run.
inline bool RunAsOtherUser(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return true;
    }
    constexpr uid_t nobody = 65534;
    if (setegid(nobody) != 0) return false;
    if (seteuid(nobody) != 0) {
        (void)setegid(0);
        return false;
    }
    body();
    const bool restored = seteuid(0) == 0 && setegid(0) == 0;
    return restored;
}

}  // namespace karvel::test
