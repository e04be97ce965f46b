#include "app/TSingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <unistd.h>

#include "platform/HandlerGuard.h"

namespace karvel {

namespace {

const QByteArray kShowRequest = QByteArrayLiteral("show\n");
constexpr int kConnectWaitMs = 1000;
// A request is one short line; anything longer is not one of ours.
constexpr qint64 kMaxRequest = 64;

QString SocketFolder() {
    // XDG_RUNTIME_DIR is private to the user; /tmp is shared, so there the user id in the name
    // keeps users apart and the socket is made owner-only.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir::cleanPath(runtime);
    return QDir::cleanPath(QDir::tempPath());
}

}  // namespace

QString TSingleInstance::SocketPathFor(const QString& title) {
    QString name;
    for (const QChar c : title)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QLatin1Char('_');
    return SocketFolder() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(getuid());
}

TSingleInstance::TSingleInstance(const QString& title, QObject* parent)
    : QObject(parent), socketPath_(SocketPathFor(title)) {}

TSingleInstance::~TSingleInstance() {
    if (server_) server_->close();  // removes the socket file, so the next start finds no stale one
}

bool TSingleInstance::TryBecomeFirst() {
    if (listening_) return true;
    // Two copies started at the same moment must not both find nobody and both listen: the look and
    // the listen happen under a lock (a lock left by a killed copy is taken over after it).
    QLockFile lock(socketPath_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(kConnectWaitMs * 5);
    lock.tryLock(kConnectWaitMs * 3);
    if (AskRunningCopyToShow()) return false;

    // Nobody answered: whatever lies at the path is left over from a copy that died.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] { Guarded([&] { AcceptConnections(); }); });
    // A socket we cannot create (a folder we cannot write) must not keep the player from playing:
    // this copy runs, only without the guard.
    listening_ = server_->listen(socketPath_);
    return true;
}

bool TSingleInstance::AskRunningCopyToShow() {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kConnectWaitMs)) return false;
    socket.write(kShowRequest);
    socket.waitForBytesWritten(kConnectWaitMs);
    socket.disconnectFromServer();
    // Even if the write could not finish, a copy answered: this one must not run beside it.
    return true;
}

void TSingleInstance::AcceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Guarded([&] { ReadRequest(socket); }); });
        // The request may have arrived together with the connection.
        if (socket->bytesAvailable() > 0) ReadRequest(socket);
    }
}

void TSingleInstance::ReadRequest(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxRequest + 1);
        if (line == kShowRequest && onShowRequest_) onShowRequest_();
    }
    if (socket->bytesAvailable() > kMaxRequest) socket->abort();
}

}  // namespace karvel
