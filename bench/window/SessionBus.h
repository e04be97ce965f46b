#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"

namespace karvel::bench {

// A D-Bus session bus of our own for one run (dbus-daemon --session), as a desktop session has
// one; ended with the object.
class SessionBus {
public:
    // False when dbus-daemon did not start or gave no address within a few seconds.
    bool Start(const ChildProcess::Environment& environment, const std::string& folder);
    const std::string& Address() const { return address_; }

private:
    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
};

}  // namespace karvel::bench
