#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace karvel {

// SIGTERM, SIGINT and SIGHUP (a desktop logout, a terminal that closes, Ctrl+C) as a request to end
// the program. The handler only writes the signal's number into a pipe; the event loop reads it and
// emits Received, so nothing of the game runs inside the handler. One at a time per process; the
// previous handlers come back when it goes. A forked child that gets one of the signals dies of it
// as if no handler were installed.
class TQuitSignals : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    explicit TQuitSignals(QObject* parent = nullptr);
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

    // False when the pipe could not be made or another instance is installed: the signals then
    // keep their default action.
    bool IsInstalled() const { return installed_; }
    // The first signal that arrived and was read; 0 while none has.
    int ReceivedSignal() const { return received_; }

signals:
    void Received(int signal);

private:
    void ReadPipe();

    bool installed_ = false;
    int received_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace karvel
