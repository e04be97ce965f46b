// The matchmaking's HTTP client against small fake servers on loopback, and through a real proxy.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "InternetTestSupport.h"
#include "network/matchmaking/THttpClient.h"

namespace karvel::test {
namespace {

class HttpClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        file_ = folder_.filePath("send.htt");
        QFile out(file_);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(kBody);
    }
    // The error kind a POST raised, or -1 when it succeeded.
    int KindOf(const QByteArray& url) {
        try {
            client_.Post(QUrl(QString::fromLatin1(url)), file_);
            return -1;
        } catch (const EHttpError& e) {
            message_ = e.Message();
            return e.ErrorKind();
        }
    }

    static constexpr const char* kBody = "g=Karvel&t=gl&n=Ann&ip=10.0.0.7&gt=0&p=-1&nv=10&haveip=0\r\n";
    QTemporaryDir folder_;
    QString file_;
    THttpClient client_;
    QString message_;
};

TEST_F(HttpClient, PostsTheFileWithTheHeadersAndReturnsTheBody) {
    THttpFake server;
    server.Answer({200, "Bob|0|1|10.0.0.9|\r\n"});
    EXPECT_EQ(client_.Post(QUrl(QString::fromLatin1(server.Url())), file_), QByteArray("Bob|0|1|10.0.0.9|\r\n"));
    ASSERT_EQ(server.Seen().size(), 1);
    const THttpSeen& seen = server.Seen().first();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/shared/netgame.php");
    EXPECT_EQ(seen.body, QByteArray(kBody));
    EXPECT_EQ(seen.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.headers.value("referer"), "NPX");
    EXPECT_EQ(seen.headers.value("content-length"), QByteArray::number(qstrlen(kBody)));
    EXPECT_FALSE(client_.Connected());
}

TEST_F(HttpClient, MapsStatusesAndConnectionErrors) {
    struct Case {
        int status;
        int kind;
    } cases[] = {
        {404, EHttpError::Failure}, {429, EHttpError::Failure}, {500, EHttpError::Failure}, {204, -1}, {299, -1},
        {304, EHttpError::Failure}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        THttpFake server;
        server.Answer({c.status, c.status == 204 || c.status == 304 ? "" : "x"});
        EXPECT_EQ(KindOf(server.Url()), c.kind);
        EXPECT_EQ(client_.LastStatus(), c.status);
    }
    EXPECT_EQ(KindOf("http://127.0.0.1:" + QByteArray::number(UnusedPort()) + "/shared/netgame.php"),
              EHttpError::ConnectionFailed);
    EXPECT_EQ(KindOf("http:///shared/netgame.php"), EHttpError::InvalidHost);
    EXPECT_EQ(KindOf("ftp://127.0.0.1/shared/netgame.php"), EHttpError::InvalidHost);
    EXPECT_FALSE(client_.Connected());
}

TEST_F(HttpClient, FollowsRedirects) {
    THttpFake target;
    target.Answer({200, "moved here"});
    THttpFake first;
    first.Answer({307, "", "Location: " + target.Url("/elsewhere.php") + "\r\n"});
    EXPECT_EQ(client_.Post(QUrl(QString::fromLatin1(first.Url())), file_), QByteArray("moved here"));
    ASSERT_EQ(target.Seen().size(), 1);
    EXPECT_EQ(target.Seen().first().path, "/elsewhere.php");
    EXPECT_EQ(target.Seen().first().body, QByteArray(kBody));
}

TEST_F(HttpClient, ASilentServerEndsAtTheTimeLimitWhileEventsKeepRunning) {
    THttpFake server;
    server.Answer({200, "", "", true});
    client_.SetTimeLimit(300);
    bool ranMeanwhile = false, busyMeanwhile = false, secondRefused = false;
    QTimer::singleShot(50, [&] {
        ranMeanwhile = true;
        busyMeanwhile = client_.Connected();
        // A request in progress blocks the next one.
        try {
            client_.Post(QUrl(QString::fromLatin1(server.Url())), file_);
        } catch (const EHttpError&) {
        } catch (const EGameError&) {
            secondRefused = true;
        }
    });
    EXPECT_EQ(KindOf(server.Url()), EHttpError::ConnectionFailed);
    EXPECT_TRUE(message_.contains("No answer")) << message_.toStdString();
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(secondRefused);
    EXPECT_EQ(server.Seen().size(), 1);
    EXPECT_FALSE(client_.Connected());
    EXPECT_EQ(THttpClient().TimeLimit(), THttpClient::kDefaultTimeLimitMs);
}

TEST_F(HttpClient, RefusesAnAnswerPastTheSizeLimit) {
    THttpFake server;
    server.Answer({200, QByteArray(THttpClient::kMaxAnswerBytes + 1, 'a')});
    EXPECT_EQ(KindOf(server.Url()), EHttpError::Failure);
    server.Answer({200, QByteArray(THttpClient::kMaxAnswerBytes, 'a')});
    EXPECT_EQ(KindOf(server.Url()), -1);
}

TEST_F(HttpClient, AMissingBodyFileIsAnError) {
    THttpFake server;
    EXPECT_THROW(client_.Post(QUrl(QString::fromLatin1(server.Url())), folder_.filePath("none.htt")), EFOpenError);
    EXPECT_FALSE(client_.Connected());
}

// Debian's tinyproxy on loopback, with a configuration of the test's own.
TEST_F(HttpClient, GoesThroughTheProxy) {
    const QString binary = QStandardPaths::findExecutable("tinyproxy", {"/usr/bin", "/usr/sbin"});
    if (binary.isEmpty()) GTEST_SKIP() << "tinyproxy is not installed (scripts/install-deps.sh installs it)";
    const quint16 proxyPort = UnusedPort();
    const QString config = folder_.filePath("tinyproxy.conf");
    QFile out(config);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Port " + QByteArray::number(proxyPort) +
              "\nListen 127.0.0.1\nTimeout 30\nMaxClients 4\nAllow 127.0.0.1\nLogLevel Critical\n"
              "ViaProxyName \"karvel-test\"\n");
    out.close();
    QProcess proxy;
    proxy.start(binary, {"-d", "-c", config});
    ASSERT_TRUE(proxy.waitForStarted());
    struct Stop {
        QProcess& process;
        ~Stop() {
            process.terminate();
            if (!process.waitForFinished(3000)) process.kill();
            process.waitForFinished(3000);
        }
    } stop{proxy};

    THttpFake server;
    server.Answer({200, "through"});
    client_.SetProxy({"127.0.0.1", proxyPort});
    QByteArray answer;
    for (int attempt = 0; attempt < 50 && answer.isEmpty(); ++attempt) {
        try {
            answer = client_.Post(QUrl(QString::fromLatin1(server.Url())), file_);
        } catch (const EHttpError&) {
            // The proxy may not listen yet.
            QEventLoop wait;
            QTimer::singleShot(100, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    EXPECT_EQ(answer, QByteArray("through"));
    ASSERT_FALSE(server.Seen().isEmpty());
    // The request reached the server by way of the proxy, which names itself.
    EXPECT_TRUE(server.Seen().last().headers.value("via").contains("karvel-test"))
        << server.Seen().last().headers.value("via").toStdString();
    EXPECT_EQ(server.Seen().last().body, QByteArray(kBody));
    EXPECT_EQ(server.Seen().last().headers.value("referer"), "NPX");
}

}  // namespace
}  // namespace karvel::test
