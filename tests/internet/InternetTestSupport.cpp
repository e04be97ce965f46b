#include "InternetTestSupport.h"

#include <QApplication>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace karvel::test {

namespace {

// The network classes and the dialogs need an application object; gtest_main makes none.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_internet";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete application_;
        application_ = nullptr;
    }

private:
    QApplication* application_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

THttpFake::THttpFake() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QByteArray THttpFake::Url(const QByteArray& path) const {
    return "http://127.0.0.1:" + QByteArray::number(Port()) + path;
}

void THttpFake::Read(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    THttpSeen seen;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    seen.method = first.value(0);
    seen.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) seen.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    const qsizetype length = seen.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < end + 4 + length) return;
    seen.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    seen_ << seen;
    THttpAnswer answer;
    if (handler_) {
        answer = handler_(seen);
    } else {
        if (!answers_.empty()) {
            last_ = answers_.front();
            answers_.pop_front();
        }
        answer = last_;
    }
    if (answer.silent) return;
    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                  " Whatever\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                  "\r\nConnection: close\r\n" + answer.extraHeaders + "\r\n" + answer.body);
    socket->disconnectFromHost();
}

quint16 UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace karvel::test
