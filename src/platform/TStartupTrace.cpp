#include "platform/TStartupTrace.h"

#include <QLoggingCategory>
#include <time.h>

namespace karvel {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "karvel.startup", QtWarningMsg)

bool finished = false;

void Print(const char* kind, const char* phase) {
    if (finished || !lcStartup().isInfoEnabled()) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    qCInfo(lcStartup, "%s %s %lld", kind, phase, ns);
}

}  // namespace

void TStartupTrace::Begin(const char* phase) { Print("begin", phase); }

void TStartupTrace::End(const char* phase) { Print("end", phase); }

void TStartupTrace::FirstPaint() {
    Print("mark", "first-paint");
    finished = true;
}

}  // namespace karvel
