#include "TestDisplay.h"

#include <chrono>
#include <thread>
#include <unistd.h>

#include "XWindowProbe.h"

namespace karvel::bench {

namespace {

bool WaitFor(int timeoutMs, const auto& ready) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TestDisplay::~TestDisplay() {
    // The window manager first, so it does not complain about a vanished server.
    if (windowManager_) windowManager_->Stop();
    if (server_) server_->Stop();
}

bool TestDisplay::StartOwn(int firstNumber, std::string& error) {
    int number = firstNumber;
    // A lock file means someone else's server holds that number.
    auto lockFile = [](int n) { return std::string("/tmp/.X").append(std::to_string(n)).append("-lock"); };
    while (access(lockFile(number).c_str(), F_OK) == 0 && number < firstNumber + 50) ++number;
    name_ = std::string(":").append(std::to_string(number));

    ChildProcess::Environment environment = ChildProcess::CurrentEnvironment();
    server_ = std::make_unique<ChildProcess>();
    if (!server_->Start({"/usr/bin/Xvfb", name_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-br", "-noreset"},
                        environment, "/dev/null")) {
        error = "cannot start /usr/bin/Xvfb";
        return false;
    }
    XWindowProbe probe;
    if (!WaitFor(5000, [&] { return server_->Running() && probe.Connect(name_); })) {
        error = "Xvfb did not answer on display " + name_;
        return false;
    }

    environment["DISPLAY"] = name_;
    windowManager_ = std::make_unique<ChildProcess>();
    if (!windowManager_->Start({"/usr/bin/openbox", "--sm-disable"}, environment, "/dev/null")) {
        error = "cannot start /usr/bin/openbox";
        return false;
    }
    if (!WaitFor(5000, [&] { return probe.HasClientList(); })) {
        error = "openbox did not start managing windows on display " + name_;
        return false;
    }
    return true;
}

}  // namespace karvel::bench
