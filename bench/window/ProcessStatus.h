#pragma once

#include <cstdint>
#include <sys/types.h>

namespace karvel::bench {

// Figures the kernel keeps about a process.
struct ProcessStatus {
    // VmHWM, the most resident memory the process has had; 0 when unknown.
    static long PeakRssKb(pid_t pid);
    // Time the process has run on a CPU, all threads, in nanoseconds; -1 when unknown.
    static std::int64_t CpuNanoseconds(pid_t pid);
    // User and system time of all its threads in clock ticks (utime + stime of /proc/PID/stat); -1
    // when unknown.
    static long CpuTicks(pid_t pid);
};

}  // namespace karvel::bench
