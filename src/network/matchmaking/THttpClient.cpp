#include "network/matchmaking/THttpClient.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace karvel {

namespace {

EHttpError ErrorOf(QNetworkReply::NetworkError error, const QString& text) {
    switch (error) {
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::ProxyNotFoundError:
            return EHttpError(EHttpError::InvalidHost, text);
        default:
            return EHttpError(EHttpError::ConnectionFailed, text);
    }
}

}  // namespace

THttpClient::THttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {
    // No cookies and no cache: each request stands alone.
    manager_->setCookieJar(nullptr);
}

THttpClient::~THttpClient() {
    *alive_ = false;
    if (loop_) loop_->exit(1);
}

QByteArray THttpClient::Post(const QUrl& url, const QString& bodyFile) {
    if (busy_) throw EGameError(QStringLiteral("A request to the server is in progress"));
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw EHttpError(EHttpError::InvalidHost, QStringLiteral("Invalid server address: ") + url.toString());
    auto file = std::make_unique<QFile>(bodyFile);
    if (!file->open(QIODevice::ReadOnly)) throw EFOpenError(bodyFile);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
    request.setRawHeader(QByteArrayLiteral("Referer"), QByteArrayLiteral("NPX"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    manager_->setProxy(proxy_.host.isEmpty()
                           ? QNetworkProxy(QNetworkProxy::NoProxy)
                           : QNetworkProxy(QNetworkProxy::HttpProxy, proxy_.host, static_cast<quint16>(proxy_.port)));

    busy_ = true;
    lastStatus_ = 0;
    const QPointer<QNetworkReply> reply = manager_->post(request, file.get());
    QByteArray body;
    bool tooLarge = false, timedOut = false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > kMaxAnswerBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        // An answer that is complete but not yet handed over is not late.
        if (!reply || reply->isFinished()) return;
        timedOut = true;
        reply->abort();
    });
    limit.start(timeLimitMs_);
    const std::shared_ptr<bool> alive = alive_;
    loop_ = &loop;
    if (!reply->isFinished()) loop.exec();
    // The client went while this call waited: none of its members may be touched any more.
    if (!*alive) throw EHttpError(EHttpError::ConnectionFailed, QStringLiteral("Request cancelled"));
    loop_ = nullptr;
    limit.stop();
    busy_ = false;

    if (!tooLarge && !timedOut) body += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Deleted once control is back in the event loop, never inside its own signal.
    reply->disconnect();
    reply->deleteLater();
    lastStatus_ = status;

    if (timedOut)
        throw EHttpError(EHttpError::ConnectionFailed,
                         QStringLiteral("No answer from the server within %1 s").arg((timeLimitMs_ + 999) / 1000));
    if (tooLarge) throw EHttpError(EHttpError::Failure, QStringLiteral("The server's answer is too large"));
    if (status >= 400) {
        reason = reason.left(80);
        throw EHttpError(EHttpError::Failure, QStringLiteral("HTTP error %1 %2").arg(status).arg(reason).trimmed());
    }
    if (error != QNetworkReply::NoError) throw ErrorOf(error, errorText);
    if (status < 200 || status >= 300)
        throw EHttpError(EHttpError::Failure, QStringLiteral("Unexpected HTTP status %1").arg(status));
    return body;
}

}  // namespace karvel
