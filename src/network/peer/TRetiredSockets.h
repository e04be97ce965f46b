#pragma once

#include <QObject>
#include <vector>

class QTcpSocket;

namespace karvel {

// The sockets a session no longer uses. Their signals to the session are cut at once; each is freed
// only when none of the session's socket handlers is running (a modal dialog inside one may run any
// number of events meanwhile), and a closing one only once it has sent what was written.
class TRetiredSockets : public QObject {
public:
    ~TRetiredSockets() override;

    // Takes the socket, cutting its signals to `receiver`. A closing socket still sends what was
    // written and goes after its close.
    void Retire(QTcpSocket* socket, QObject* receiver, bool closing = false);
    // One of the session's socket handlers begins or ends.
    void HandlerEntered() { ++handlers_; }
    void HandlerLeft();

private:
    void QueueRelease();
    void Release();

    std::vector<QTcpSocket*> sockets_;
    int handlers_ = 0;
    bool queued_ = false;
};

}  // namespace karvel
