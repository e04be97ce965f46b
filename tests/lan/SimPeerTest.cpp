// karvel-sim's peer mode: two headless copies play one game over loopback and must agree on it.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Program and skin are found through paths set at build time, so the tests do not depend on the
// working directory.
const QString kSim = QStringLiteral(KARVEL_BUILD_DIR) + QStringLiteral("/bin/karvel-sim");
const QString kSkin = QStringLiteral(KARVEL_TEST_FIXTURES) + QStringLiteral("/skin");

// The probe closes when it goes out of scope, which leaves the port free for the process that is
// to listen on it.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// An exit code of -1 stands for a run that did not finish in time.
struct SimRun {
    int exitCode = -1;
    QJsonObject json;
};

// Waits up to two minutes. On a timeout the JSON stays empty, as it does when the output cannot be
// parsed, so callers check the exit code before they trust the fields.
SimRun Finish(QProcess& process) {
    SimRun run;
    if (!process.waitForFinished(120000)) return run;
    run.exitCode = process.exitCode();
    run.json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    return run;
}

TEST(SimPeer, TwoCopiesAgreeOnTheWinner) {
    const QString port = QString::number(FreePort());
    for (const char* gameType : {"Standard", "Classic"}) {
        SCOPED_TRACE(gameType);
        // Fresh processes for each game type. QProcess kills a child still running when it is
        // destroyed, so a failed assertion leaves no copy behind.
        QProcess listener, connector;
        // The listener is set to Standard: the requested game type decides.
        listener.start(kSim, {"--skin", kSkin, "--gametype", "Standard", "--left-level", "2", "--peer-listen",
                              "127.0.0.1:" + port, "--name", "Lis", "--seed", "7", "--json"});
        ASSERT_TRUE(listener.waitForStarted());
        // The connector retries until the listener is up: a refused connect ends a run with exit 3.
        SimRun connected;
        // At most 50 tries with 100 ms between them, about five seconds of pauses. Any code but 3
        // ends the loop, a timeout's -1 included, and is judged below.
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
        // Each copy names the winner from its own side of the table, so agreeing means opposite
        // words: if Con wins, it says "left" and Lis says "right". Two equal or empty answers
        // fail.
        const QString a = listened.json.value("winner").toString(), b = connected.json.value("winner").toString();
        EXPECT_TRUE((a == "left" && b == "right") || (a == "right" && b == "left"))
            << a.toStdString() << b.toStdString();
        EXPECT_EQ(listened.json.value("opponent").toString(), QStringLiteral("Con"));
        EXPECT_EQ(connected.json.value("opponent").toString(), QStringLiteral("Lis"));
        // Compared in both directions, so a move lost either way shows up as a difference.
        EXPECT_EQ(listened.json.value("moves_sent").toInt(), connected.json.value("moves_received").toInt());
        EXPECT_EQ(connected.json.value("moves_sent").toInt(), listened.json.value("moves_received").toInt());
        EXPECT_TRUE(listened.json.value("problems").toArray().isEmpty());
    }
}

// Waits until the process has said the line on stderr (karvel-sim --progress).
bool Said(QProcess& process, QByteArray& seen, const QByteArray& line, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    // The text is gathered in the caller's buffer, so a line split between two reads is still
    // found, and a later call also finds a line that came along with an earlier one.
    while (!seen.contains(line)) {
        if (clock.elapsed() > timeoutMs || process.state() == QProcess::NotRunning) return false;
        // This wait watches standard output, the default channel, and may last its full 100 ms
        // even if stderr has data; short slices keep the line from being noticed late.
        process.waitForReadyRead(100);
        seen += process.readAllStandardError();
    }
    return true;
}

// Both copies finish one game and agree on it.
void ExpectSameGame(const SimRun& listened, const SimRun& connected) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run.
    ASSERT_EQ(listened.exitCode, 0) << listened.json.value("outcome").toString().toStdString();
    ASSERT_EQ(connected.exitCode, 0) << connected.json.value("outcome").toString().toStdString();
    const QString a = listened.json.value("winner").toString(), b = connected.json.value("winner").toString();
    EXPECT_TRUE((a == "left" && b == "right") || (a == "right" && b == "left")) << a.toStdString() << b.toStdString();
    EXPECT_EQ(listened.json.value("moves_sent").toInt(), connected.json.value("moves_received").toInt());
    EXPECT_EQ(connected.json.value("moves_sent").toInt(), listened.json.value("moves_received").toInt());
    EXPECT_TRUE(listened.json.value("problems").toArray().isEmpty());
    EXPECT_TRUE(connected.json.value("problems").toArray().isEmpty());
}

// A third process reaches the listener's port three times during the game, each time with a message
// that would end or steer it if it were heard.
TEST(SimPeer, AStrangerOnTheListeningPortChangesNothing) {
    const QString port = QString::number(FreePort());
    QProcess listener, connector;
    listener.start(kSim, {"--skin", kSkin, "--left-level", "2", "--peer-listen", "127.0.0.1:" + port, "--name", "Lis",
                          "--seed", "3", "--json", "--progress"});
    QByteArray said;
    // With the listener known to be ready, the connector needs no retry loop here.
    ASSERT_TRUE(Said(listener, said, "karvel-sim: listening"));
    connector.start(kSim, {"--skin", kSkin, "--left-level", "3", "--peer-connect", "127.0.0.1:" + port, "--name", "Con",
                           "--seed", "4", "--json"});
    // From here on the listener has its opponent, so each stranger arrives in the middle of a
    // game.
    ASSERT_TRUE(Said(listener, said, "karvel-sim: game started"));
    // Counts the strangers that were cut off. The socket's state is looked at before waiting,
    // because waitForDisconnected returns false on a socket that is already unconnected.
    int shut = 0;
    for (const QByteArray& message : {QByteArray("chatmsg=Eve::I am not Con"), QByteArray("CloseGame"),
                                      QByteArray("StartNewGame=1|PlayerName=Eve|")}) {
        QTcpSocket stranger;
        stranger.connectToHost(QHostAddress::LocalHost, port.toUShort());
        ASSERT_TRUE(stranger.waitForConnected(5000));
        stranger.write(message);
        // write only fills a buffer; this pushes it out. The result is not checked, as the
        // listener may have hung up by then.
        stranger.waitForBytesWritten(1000);
        // The listener closes it at once, having read nothing.
        if (stranger.state() == QAbstractSocket::UnconnectedState || stranger.waitForDisconnected(5000)) ++shut;
        // Nothing came back either: a stranger gets no answer, just the closed connection.
        EXPECT_EQ(stranger.bytesAvailable(), 0);
    }
    EXPECT_EQ(shut, 3);
    const SimRun connected = Finish(connector);
    const SimRun listened = Finish(listener);
    ExpectSameGame(listened, connected);
    EXPECT_EQ(listened.json.value("outcome").toString(), QStringLiteral("finished"));
    EXPECT_EQ(connected.json.value("outcome").toString(), QStringLiteral("finished"));
    EXPECT_EQ(listened.json.value("opponent").toString(), QStringLiteral("Con"));
    // The listener's own count must match the three sockets seen closing, and the empty chat list
    // shows that Eve's line was not taken for the opponent's.
    EXPECT_EQ(listened.json.value("refused").toInt(), 3);
    EXPECT_TRUE(listened.json.value("chat").toArray().isEmpty());
}

// A copy that speaks only the base messages plays a whole game with one that speaks them all, either
// side listening.
TEST(SimPeer, PlaysACopyThatKnowsOnlyTheBaseMessages) {
    for (const bool baseListens : {true, false}) {
        SCOPED_TRACE(baseListens);
        const QString port = QString::number(FreePort());
        // Only the listener reports progress, since its "listening" line is the one the test waits
        // for before starting the connector.
        QStringList listen = {"--skin", kSkin, "--left-level", "2", "--peer-listen", "127.0.0.1:" + port,
                              "--name", "Lis", "--seed",       "5", "--json",        "--progress"};
        QStringList connect = {"--skin", kSkin, "--left-level", "3", "--peer-connect", "127.0.0.1:" + port,
                               "--name", "Con", "--seed",       "6", "--json"};
        (baseListens ? listen : connect) << "--base-protocol";
        QProcess listener, connector;
        listener.start(kSim, listen);
        QByteArray said;
        ASSERT_TRUE(Said(listener, said, "karvel-sim: listening"));
        connector.start(kSim, connect);
        const SimRun connected = Finish(connector);
        const SimRun listened = Finish(listener);
        ExpectSameGame(listened, connected);
    }
}

TEST(SimPeer, ReportsAPeerThatGoesAway) {
    // The test itself plays the opponent with a bare server and blocking waits, so it can send an
    // exact answer.
    QTcpServer fake;
    ASSERT_TRUE(fake.listen(QHostAddress::LocalHost, 0));
    QProcess sim;
    sim.start(kSim, {"--skin", kSkin, "--left-level", "1", "--peer-connect",
                     "127.0.0.1:" + QString::number(fake.serverPort()), "--json"});
    ASSERT_TRUE(fake.waitForNewConnection(20000));
    // The socket belongs to the server that accepted it and goes with it, so it is not deleted
    // here.
    QTcpSocket* peer = fake.nextPendingConnection();
    // It asks for a game; the answer is a refusal.
    ASSERT_TRUE(peer->waitForReadyRead(20000));
    // No --name was passed, so the request carries the program's default name. Only the start is
    // compared, leaving the fields after it open.
    EXPECT_TRUE(peer->readAll().startsWith("StartNewGame=0|PlayerName=karvel-sim|"));
    peer->write("NotApproved=Zed|");
    peer->waitForBytesWritten(1000);
    const SimRun run = Finish(sim);
    // A refused game has an exit code of its own, apart from the 3 of a refused connection, which
    // the retry loop above depends on.
    EXPECT_EQ(run.exitCode, 5);
    // toString gives an empty string for a missing field as well, so this holds whether the winner
    // is left out or left blank.
    EXPECT_EQ(run.json.value("winner").toString(), QString());
}

}  // namespace
