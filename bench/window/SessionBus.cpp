/*
 * Starts dbus-daemon with its output going to a file and polls that file until the bus address
 * stands in it.
 */
#include "SessionBus.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace karvel::bench {

bool SessionBus::Start(const ChildProcess::Environment& environment, const std::string& folder) {
    const std::string output = folder + "/dbus-address.txt";
    daemon_ = std::make_unique<ChildProcess>();
    if (!daemon_->Start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}, environment, output))
        return false;
    for (int waited = 0; waited < 5000 && daemon_->Running(); waited += 5) {
        std::ifstream in(output);
        std::string line;
        // getline sets the end-of-file state when the newline is still missing, so a half-written
        // address is not taken but read again 5 ms later.
        if (std::getline(in, line) && !line.empty() && in.good()) {
            address_ = line;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace karvel::bench
