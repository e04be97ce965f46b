#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace karvel {

// Only one copy of the game runs per user. The first copy listens on a local socket named after the
// title and the user; a later copy that reaches it asks it to show itself and then ends without
// touching anything. A socket left behind by a killed copy answers nobody and is taken over.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& title, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // Called in the first copy whenever a later copy starts: show the main window normally, raise it.
    void SetOnShowRequest(std::function<void()> handler) { onShowRequest_ = std::move(handler); }

    // True: this is the first copy (it listens from now on). False: another copy runs and has been
    // asked to show itself; the caller ends.
    bool TryBecomeFirst();

    // Whether later copies can find this one (false when the socket could not be made).
    bool IsListening() const { return listening_; }
    // The socket's path: the per-user runtime folder when there is one, else the temporary folder.
    QString SocketPath() const { return socketPath_; }
    static QString SocketPathFor(const QString& title);

private:
    bool AskRunningCopyToShow();
    void AcceptConnections();
    void ReadRequest(QLocalSocket* socket);

    QString socketPath_;
    QLocalServer* server_ = nullptr;
    bool listening_ = false;
    std::function<void()> onShowRequest_;
};

}  // namespace karvel
