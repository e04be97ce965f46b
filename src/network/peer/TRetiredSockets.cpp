#include "network/peer/TRetiredSockets.h"

#include <QMetaObject>
#include <QTcpSocket>

namespace karvel {

TRetiredSockets::~TRetiredSockets() {
    for (QTcpSocket* socket : sockets_) {
        socket->disconnect(this);
        delete socket;
    }
}

void TRetiredSockets::Retire(QTcpSocket* socket, QObject* receiver, bool closing) {
    socket->disconnect(receiver);
    sockets_.push_back(socket);
    if (closing) {
        connect(socket, &QTcpSocket::disconnected, this, [this] { QueueRelease(); });
        socket->flush();
        socket->disconnectFromHost();
    }
    QueueRelease();
}

void TRetiredSockets::HandlerLeft() {
    if (--handlers_ == 0 && !sockets_.empty()) QueueRelease();
}

void TRetiredSockets::QueueRelease() {
    if (queued_) return;
    queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            queued_ = false;
            Release();
        },
        Qt::QueuedConnection);
}

void TRetiredSockets::Release() {
    // A dialog opened inside one of the sockets' handlers runs an event loop of its own while that
    // socket's signal is still on the stack below it: nothing is freed until the outermost handler
    // has returned (its end queues this again).
    if (handlers_ > 0) return;
    for (auto it = sockets_.begin(); it != sockets_.end();) {
        QTcpSocket* socket = *it;
        // A closing socket still sends what was written; it goes once it has.
        if (socket->state() != QAbstractSocket::UnconnectedState && socket->bytesToWrite() > 0) {
            ++it;
            continue;
        }
        it = sockets_.erase(it);
        delete socket;
    }
}

}  // namespace karvel
