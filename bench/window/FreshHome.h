#pragma once

#include <string>

#include "ChildProcess.h"

namespace karvel::bench {

// A new, empty home with its own XDG folders for one run, removed again with the object: every run
// starts like a first start, and no run finds another's settings, caches or instance socket.
class FreshHome {
public:
    FreshHome();
    ~FreshHome();
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

    bool Valid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // `base` with HOME and the XDG folders pointing here, on the X display `display`, and
    // nothing that would send Qt elsewhere than that display.
    ChildProcess::Environment Environment(ChildProcess::Environment base, const std::string& display) const;

private:
    std::string path_;
};

}  // namespace karvel::bench
