#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <deque>
#include <functional>

namespace karvel::test {

// One request as the fake server read it.
struct THttpSeen {
    QByteArray method, path, body;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
};

// What the fake server answers to the next request.
struct THttpAnswer {
    THttpAnswer(int s = 200, QByteArray b = {}, QByteArray extra = {}, bool quiet = false)
        : status(s), body(std::move(b)), extraHeaders(std::move(extra)), silent(quiet) {}
    int status;
    QByteArray body;
    QByteArray extraHeaders;  // whole lines, CR LF included
    bool silent;              // reads the request and never answers
};

// A tiny HTTP/1.x server on 127.0.0.1 in the test's own thread: the client's nested loop serves it.
// Answers come from a queue (the last one repeats when the queue runs dry), or from a handler.
class THttpFake : public QObject {
public:
    THttpFake();
    quint16 Port() const { return server_.serverPort(); }
    QByteArray Url(const QByteArray& path = "/shared/netgame.php") const;
    void Answer(const THttpAnswer& answer) { answers_.push_back(answer); }
    void SetHandler(std::function<THttpAnswer(const THttpSeen&)> handler) { handler_ = std::move(handler); }
    const QList<THttpSeen>& Seen() const { return seen_; }

private:
    void Read(QTcpSocket* socket);
    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    std::deque<THttpAnswer> answers_;
    THttpAnswer last_;
    std::function<THttpAnswer(const THttpSeen&)> handler_;
    QList<THttpSeen> seen_;
};

// A port on 127.0.0.1 that nobody listens on (it was free a moment ago).
quint16 UnusedPort();

}  // namespace karvel::test
