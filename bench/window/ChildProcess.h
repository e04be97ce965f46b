#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace karvel::bench {

// A program this bench starts and alone may end, by its id.
class ChildProcess {
public:
    using Environment = std::map<std::string, std::string>;

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The calling process's environment, to change before a start.
    static Environment CurrentEnvironment();
    // Output goes to `outputFile` when it is not empty, else to ours. False when it did not start.
    bool Start(const std::vector<std::string>& arguments, const Environment& environment,
               const std::string& outputFile = {});
    bool Running();
    // Waits for the end; -1 when it ended by a signal or never started.
    int Wait();
    // SIGTERM, then SIGKILL when it has not ended within graceMs.
    void Stop(int graceMs = 2000);
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

}  // namespace karvel::bench
