// karvel-sim's peer mode: two headless copies play one game over loopback and must agree on it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kSim = QStringLiteral(KARVEL_BUILD_DIR) + QStringLiteral("/bin/karvel-sim");
const QString kSkin = QStringLiteral(KARVEL_TEST_FIXTURES) + QStringLiteral("/skin");

// Port 0 makes the system pick a free port. The probe closes as it leaves scope, so a simulator
// started later can listen on that number.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct SimRun {
    // Stays -1 when the run did not finish, which no test here accepts as a result.
    int exitCode = -1;
    QJsonObject json;
};

// Gives the process two minutes, then takes its whole standard output as one JSON object. Output
// that is not JSON gives an empty object, whose values read as empty strings and zeros.
SimRun Finish(QProcess& process) {
    SimRun run;
    if (!process.waitForFinished(120000)) return run;
    run.exitCode = process.exitCode();
    run.json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    return run;
}

TEST(SimPeer, TwoCopiesAgreeOnTheWinner) {
    // Both game types can share the port because each listener has ended before the next one
    // starts.
    const QString port = QString::number(FreePort());
    for (const char* gameType : {"Standard", "Classic"}) {
        SCOPED_TRACE(gameType);
        QProcess listener, connector;
        // The listener is set to Standard: the requested game type decides.
        listener.start(kSim, {"--skin", kSkin, "--gametype", "Standard", "--left-level", "2", "--peer-listen",
                              "127.0.0.1:" + port, "--name", "Lis", "--seed", "7", "--json"});
        ASSERT_TRUE(listener.waitForStarted());
        // The connector retries until the listener is up: a refused connect ends a run with exit 3.
        SimRun connected;
        // waitForStarted() says only that the listener process runs, not that it listens yet. Exit
        // 3 is tried again up to 50 times with 100 ms between, about 5 seconds of pauses; any
        // other code ends the loop at once.
        for (int attempt = 0; attempt < 50; ++attempt) {
            connector.start(kSim, {"--skin", kSkin, "--gametype", gameType, "--left-level", "4", "--peer-connect",
                                   "127.0.0.1:" + port, "--name", "Con", "--seed", "8", "--json"});
            connected = Finish(connector);
            if (connected.exitCode != 3) break;
            QThread::msleep(100);
        }
        const SimRun listened = Finish(listener);
        ASSERT_EQ(listened.exitCode, 0);
        ASSERT_EQ(connected.exitCode, 0);
        const QString a = listened.json.value("winner").toString(), b = connected.json.value("winner").toString();
        // Each copy sees itself on its own side, so one winner reads as left in one report and
        // right in the other. Two equal answers mean that they disagree, and empty ones fail too.
        EXPECT_TRUE((a == "left" && b == "right") || (a == "right" && b == "left"))
            << a.toStdString() << b.toStdString();
        EXPECT_EQ(listened.json.value("opponent").toString(), QStringLiteral("Con"));
        EXPECT_EQ(connected.json.value("opponent").toString(), QStringLiteral("Lis"));
        // What one copy sent the other must have received, in both directions, so a lost move
        // shows up here.
        EXPECT_EQ(listened.json.value("moves_sent").toInt(), connected.json.value("moves_received").toInt());
        EXPECT_EQ(connected.json.value("moves_sent").toInt(), listened.json.value("moves_received").toInt());
        EXPECT_TRUE(listened.json.value("problems").toArray().isEmpty());
    }
}

TEST(SimPeer, ReportsAPeerThatGoesAway) {
    QTcpServer fake;
    ASSERT_TRUE(fake.listen(QHostAddress::LocalHost, 0));
    QProcess sim;
    // No --name is given, so the request read below carries the name karvel-sim.
    sim.start(kSim, {"--skin", kSkin, "--left-level", "1", "--peer-connect",
                     "127.0.0.1:" + QString::number(fake.serverPort()), "--json"});
    ASSERT_TRUE(fake.waitForNewConnection(20000));
    QTcpSocket* peer = fake.nextPendingConnection();
    // It asks for a game; the answer is a refusal.
    ASSERT_TRUE(peer->waitForReadyRead(20000));
    EXPECT_TRUE(peer->readAll().startsWith("StartNewGame=0|PlayerName=karvel-sim|"));
    peer->write("NotApproved=Zed|");
    // No event loop runs in this test, so the refusal has to be pushed out here before the wait
    // for the simulator.
    peer->waitForBytesWritten(1000);
    const SimRun run = Finish(sim);
    // A refusal has its own code, apart from 3 for a refused connect, and leaves the winner empty.
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.json.value("winner").toString(), QString());
}

}  // namespace
