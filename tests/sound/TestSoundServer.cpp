#include "TestSoundServer.h"

#include <QFile>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <thread>

namespace sound_test {

namespace {

bool PointAtTestServer() {
    const QByteArray dir = qgetenv("KARVEL_TEST_PULSE_DIR");
    if (dir.isEmpty()) return false;
    qputenv("PULSE_SERVER", "unix:" + dir + "/native");
    return true;
}
// Before main, so that every connection of the tests goes there (the sound library reads
// PULSE_SERVER each time it connects).
[[maybe_unused]] const bool kPointedAtTestServer = PointAtTestServer();

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether `pid` is still a running process (a dead one may linger as a zombie until it is reaped).
bool Running(qint64 pid) {
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

}  // namespace

bool TestSoundServer::Expected() { return !Dir().isEmpty(); }

QString TestSoundServer::Dir() { return qEnvironmentVariable("KARVEL_TEST_PULSE_DIR"); }

bool TestSoundServer::Kill(QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!Expected()) return fail("no test sound server in this run");
    bool ok = false;
    const qint64 pid = ReadAll(Dir() + "/pid").trimmed().toLongLong(&ok);
    // Only the server of this run's folder: its command line names the folder's socket.
    if (!ok || pid <= 0 || !ReadAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(Dir().toUtf8() + "/native"))
        return fail("the test sound server's process is not there");
    if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0) return fail("the test sound server cannot be ended");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Running(pid)) {
        if (std::chrono::steady_clock::now() > deadline) return fail("the test sound server does not end");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool TestSoundServer::Restart(QString* error) {
    if (!Expected()) {
        if (error) *error = "no test sound server in this run";
        return false;
    }
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(KARVEL_PULSE_SERVER_SCRIPT), {"start", Dir()});
    const bool done = script.waitForFinished(60000);
    if (done && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0) return true;
    if (error) *error = "the test sound server did not start again: " + QString::fromLocal8Bit(script.readAll());
    return false;
}

}  // namespace sound_test
