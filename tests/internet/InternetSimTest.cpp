// Two karvel-sim copies meet through the real matchmaking server on loopback and play a whole game,
// in both flows: a reachable waiting player is connected to directly, an unreachable one is invited
// and connects back; and through two servers that share one PostgreSQL database. The server sees 127.0.0.1 for
// everyone, so the copies listen on the same game port at two loopback addresses.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include "InternetTestSupport.h"
#include "PlainHttpClient.h"
#include "PostgresTestDatabase.h"

namespace karvel::test {
namespace {

const QString kSim = QStringLiteral(KARVEL_BUILD_DIR "/bin/karvel-sim");
const QString kServer = QStringLiteral(KARVEL_BUILD_DIR "/bin/karvel-matchmaker");
const QString kSkin = QStringLiteral(KARVEL_TEST_FIXTURES "/skin");

QJsonObject Finish(QProcess& process, int& exitCode) {
    exitCode = -1;
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished(3000);
        return {};
    }
    exitCode = process.exitCode();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

class InternetSim : public ::testing::Test {
protected:
    void SetUp() override {
        // Both are built with this test (tests/internet/libs.cmake), so a missing one is a fault.
        ASSERT_TRUE(QFileInfo::exists(kSim)) << "karvel-sim is not built";
        ASSERT_TRUE(QFileInfo::exists(kServer)) << "karvel-matchmaker is not built";
    }
    void TearDown() override {
        for (QProcess& server : servers_) {
            if (server.state() == QProcess::NotRunning) continue;
            server.terminate();
            if (!server.waitForFinished(3000)) server.kill();
            server.waitForFinished(3000);
        }
    }
    // Starts server number `index` on database, listening on listen ("[::]" takes IPv6 players
    // too); returns its URL, empty when it did not come up.
    QString StartServer(int index, const QString& database, const QString& listen = QStringLiteral("127.0.0.1")) {
        quint16 port = ports_[index] = UnusedPort();
        QProcess& server = servers_[index];
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(kServer, {"--listen", listen + ":" + QString::number(port), "--db", database});
        if (!server.waitForStarted()) return {};
        // Up when it takes a connection.
        for (int attempt = 0; attempt < 100; ++attempt) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(100)) return "http://127.0.0.1:" + QString::number(port);
            QThread::msleep(50);
        }
        return {};
    }

    // The waiting copy (its have-IP flag as given) and the searching copy, each with a game port
    // address of its own and the server it asks; both must finish the game and agree on it.
    void Meet(const QString& haveIP, const QString& waiterAddress, const QString& finderAddress,
              const QString& waiterServer, const QString& finderServer) {
        const QString gamePort = QString::number(UnusedPort());
        const QString waiterName = "Wes" + haveIP, finderName = "Fay" + haveIP;
        QProcess waiter, finder;
        waiter.start(
            kSim, {"--skin", kSkin, "--left-level", "2", "--matchmaker", waiterServer, "--name", waiterName, "--wait",
                   "--have-ip", haveIP, "--peer-listen", waiterAddress + ":" + gamePort, "--seed", "3", "--json"});
        ASSERT_TRUE(waiter.waitForStarted());
        finder.start(kSim, {"--skin", kSkin, "--gametype", "Classic", "--left-level", "3", "--matchmaker", finderServer,
                            "--name", finderName, "--find", waiterName, "--peer-listen", finderAddress + ":" + gamePort,
                            "--seed", "4", "--json"});
        ASSERT_TRUE(finder.waitForStarted());
        int finderExit = -1, waiterExit = -1;
        const QJsonObject found = Finish(finder, finderExit);
        const QJsonObject waited = Finish(waiter, waiterExit);
        ASSERT_EQ(finderExit, 0) << QJsonDocument(found).toJson().toStdString();
        ASSERT_EQ(waiterExit, 0) << QJsonDocument(waited).toJson().toStdString();
        EXPECT_EQ(found.value("outcome").toString(), "finished");
        EXPECT_EQ(found.value("opponent").toString(), waiterName);
        EXPECT_EQ(waited.value("opponent").toString(), finderName);
        const QString a = found.value("winner").toString(), b = waited.value("winner").toString();
        EXPECT_TRUE((a == "left" && b == "right") || (a == "right" && b == "left"))
            << a.toStdString() << b.toStdString();
        EXPECT_EQ(found.value("moves_sent").toInt(), waited.value("moves_received").toInt());
        EXPECT_EQ(waited.value("moves_sent").toInt(), found.value("moves_received").toInt());
        EXPECT_TRUE(found.value("problems").toArray().isEmpty());
        EXPECT_TRUE(waited.value("problems").toArray().isEmpty());
    }

    QProcess servers_[2];
    quint16 ports_[2] = {0, 0};
};

// Have IP 1: the searcher connects to the listed address, where the waiting copy listens.
TEST_F(InternetSim, TheSearcherConnectsToAReachablePlayer) {
    QString server = StartServer(0, ":memory:");
    ASSERT_FALSE(server.isEmpty()) << "karvel-matchmaker does not listen";
    Meet("1", "127.0.0.1", "127.0.0.2", server, server);
}

// Have IP 0: the searcher listens and invites; the invited copy connects to the inviter's address.
TEST_F(InternetSim, AnInvitedPlayerConnectsBack) {
    QString server = StartServer(0, ":memory:");
    ASSERT_FALSE(server.isEmpty()) << "karvel-matchmaker does not listen";
    Meet("0", "127.0.0.2", "127.0.0.1", server, server);
}

// A player that reached the server over IPv6 only waits unlisted: the searcher's list is still
// read, and two copies meet over IPv4 and play as before.
TEST_F(InternetSim, AnIpv6WaiterLeavesTheOthersToMeetOverIpv4) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHostIPv6)) GTEST_SKIP() << "no IPv6 loopback";
    probe.close();
    QString server = StartServer(0, ":memory:", QStringLiteral("[::]"));
    ASSERT_FALSE(server.isEmpty()) << "karvel-matchmaker does not listen";
    const std::string body = "g=Karvel&t=wait&n=Six&ip=&gt=0&p=-1&nv=10&haveip=1\r\n";
    TPlainHttpReply six =
        TPlainHttpClient::Exchange("::1", ports_[0], TPlainHttpClient::GameRequest("[::1]", ports_[0], body), 5000);
    ASSERT_EQ(six.status, 200) << six.error;
    Meet("1", "127.0.0.1", "127.0.0.2", server, server);
}

// Two servers on one PostgreSQL database, as behind a load balancer: the waiting copy polls one, the
// searching copy lists and invites through the other.
TEST_F(InternetSim, PlayersOfTwoServersOnOneDatabaseMeet) {
    if (!TPostgresTestDatabase::Unavailable().empty())
        GTEST_SKIP() << "PostgreSQL is not there: " << TPostgresTestDatabase::Unavailable();
    TPostgresTestDatabase database;
    const QString uri = QString::fromStdString(database.Uri());
    QString first = StartServer(0, uri), second = StartServer(1, uri);
    ASSERT_FALSE(first.isEmpty() || second.isEmpty()) << "karvel-matchmaker does not listen";
    Meet("0", "127.0.0.2", "127.0.0.1", first, second);
}

}  // namespace
}  // namespace karvel::test
