#include "platform/TQuitSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/HandlerGuard.h"

namespace karvel {

namespace {

// Written by the handler, read by the event loop; -1 while no instance is installed.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;
pid_t owner = 0;

extern "C" void OnQuitSignal(int signal) {
    if (::getpid() != owner) {
        // A forked child (the isolated unpacking): it ends as it would without us.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    if (writeEnd >= 0) {
        const ssize_t written = ::write(writeEnd, &byte, 1);
        static_cast<void>(written);  // a full pipe already holds a request to end
    }
    errno = saved;
}

}  // namespace

TQuitSignals::TQuitSignals(QObject* parent) : QObject(parent) {
    if (writeEnd >= 0) return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd = ends[0];
    owner = ::getpid();
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Guarded([this] { ReadPipe(); }); });

    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts go on (the unpacking's reads from its child among them).
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
    installed_ = true;
}

TQuitSignals::~TQuitSignals() {
    if (!installed_) return;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    const int pipeWriteEnd = writeEnd;
    writeEnd = -1;
    delete notifier_;
    ::close(pipeWriteEnd);
    ::close(readEnd);
    readEnd = -1;
}

void TQuitSignals::ReadPipe() {
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(readEnd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            const int signal = bytes[i];
            if (received_ == 0) received_ = signal;
            emit Received(signal);
        }
    }
}

}  // namespace karvel
