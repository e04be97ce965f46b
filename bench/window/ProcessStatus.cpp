#include "ProcessStatus.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>

namespace karvel::bench {

long ProcessStatus::PeakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

std::int64_t ProcessStatus::CpuNanoseconds(pid_t pid) {
    // schedstat counts nanoseconds per thread; the process's own file counts only its main thread.
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return -1;
    std::int64_t total = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        std::int64_t onCpu = 0;
        if (schedstat >> onCpu) total += onCpu;
    }
    closedir(folder);
    return total;
}

}  // namespace karvel::bench
