#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"

namespace karvel::bench {

// An X display for the measurements: either one of our own (Xvfb with openbox on the first free
// display number from `firstNumber`), or one given by the caller, which we never end.
class TestDisplay {
public:
    ~TestDisplay();

    // False with `error` set when Xvfb or openbox did not come up within a few seconds.
    bool StartOwn(int firstNumber, std::string& error);
    void UseExisting(const std::string& name) { name_ = name; }

    const std::string& Name() const { return name_; }
    // Xvfb's process id when it is ours, else -1.
    int ServerPid() const { return server_ ? server_->Pid() : -1; }

private:
    std::string name_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
};

}  // namespace karvel::bench
