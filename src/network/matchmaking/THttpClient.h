#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>

#include "platform/GameError.h"

class QEventLoop;
class QNetworkAccessManager;

namespace karvel {

// A failed POST. The kind tells which of the client's events came first: the server answered with
// an error status, the connection could not be made or broke off, or the host name did not resolve.
class EHttpError : public EGameError {
public:
    enum Kind { Failure, ConnectionFailed, InvalidHost };
    EHttpError(Kind kind, const QString& message) : EGameError(message), kind_(kind) {}
    Kind ErrorKind() const { return kind_; }

private:
    Kind kind_;
};

struct THttpProxy {
    QString host;  // empty: no proxy
    int port = 0;
};

// The matchmaking's HTTP client: one POST at a time of a body file, with the Referer the server
// expects, through an optional HTTP proxy. The call waits in a nested event loop, so timers,
// sockets and input keep running while it waits; a time limit keeps a silent server from holding
// the game. Answers are bounded in size.
class THttpClient {
public:
    static constexpr int kDefaultTimeLimitMs = 20000;
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;
    static constexpr int kMaxRedirects = 5;

    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Taken at each request.
    void SetProxy(const THttpProxy& proxy) { proxy_ = proxy; }
    const THttpProxy& Proxy() const { return proxy_; }
    // For tests: how long a request may take from start to answer.
    void SetTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    int TimeLimit() const { return timeLimitMs_; }

    // True while a request waits for its answer.
    bool Connected() const { return busy_; }

    // Sends the file's content as the body and returns the answer's body when the final status
    // (after redirects) is below 300. Raises EHttpError for an error status, a failed connection,
    // an unknown host, a time-out or an answer past kMaxAnswerBytes; EFOpenError when the file
    // cannot be read; EGameError when a request is already in progress.
    QByteArray Post(const QUrl& url, const QString& bodyFile);
    // The status of the last answer, 0 when none came.
    int LastStatus() const { return lastStatus_; }

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
    THttpProxy proxy_;
    int timeLimitMs_ = kDefaultTimeLimitMs;
    bool busy_ = false;
    int lastStatus_ = 0;
    QEventLoop* loop_ = nullptr;
    // Cleared when the client goes while a request of it still waits on the stack.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace karvel
