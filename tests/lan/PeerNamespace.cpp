/*
 * Builds a network namespace joined to the host by a veth pair, running one ip command after
 * another, and takes both down on destruction. The constructor stops at the first command that
 * fails, leaving ok_ false and the reason in error_, so ok_ has to be checked before the addresses
 * are used.
 */
#include "PeerNamespace.h"

#include <QProcess>
#include <unistd.h>

namespace karvel::test {

bool RunCommand(const QStringList& command, QString* error) {
    QProcess process;
    process.start(command.first(), command.mid(1));
    // A command that cannot start or runs past ten seconds counts as failed; the exit code means
    // something only after a normal exit.
    const bool ok =
        process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok && error) *error = command.join(QLatin1Char(' ')) + QStringLiteral(": ") + process.readAllStandardError();
    return ok;
}

PeerNamespace::PeerNamespace(const QString& tag, const QString& prefix) {
    // At most five digits: with a two-letter tag the interface names have nine characters, within
    // Linux's limit of 15.
    const QString id = QString::number(getpid() % 100000);
    name_ = QStringLiteral("karvel-") + tag + QLatin1Char('-') + id;
    host_ = QLatin1Char('k') + tag + QLatin1Char('h') + id;
    peer_ = QLatin1Char('k') + tag + QLatin1Char('p') + id;
    // The remainder stays within 0 to 249, a valid address byte: process 1234 with prefix "10.77."
    // gets "10.77.234.".
    const QString net = prefix + QString::number(getpid() % 250) + QLatin1Char('.');
    hostAddress_ = net + QLatin1Char('1');
    peerAddress_ = net + QLatin1Char('2');
    // Once peer_ has moved into the namespace the host no longer sees it, so its later steps run
    // through netns exec.
    ok_ =
        RunCommand({"ip", "netns", "add", name_}, &error_) &&
        RunCommand({"ip", "link", "add", host_, "type", "veth", "peer", "name", peer_}, &error_) &&
        RunCommand({"ip", "link", "set", peer_, "netns", name_}, &error_) &&
        RunCommand({"ip", "addr", "add", hostAddress_ + "/30", "dev", host_}, &error_) &&
        RunCommand({"ip", "link", "set", host_, "up"}, &error_) &&
        RunCommand({"ip", "netns", "exec", name_, "ip", "addr", "add", peerAddress_ + "/30", "dev", peer_}, &error_) &&
        RunCommand({"ip", "netns", "exec", name_, "ip", "link", "set", peer_, "up"}, &error_) &&
        RunCommand({"ip", "netns", "exec", name_, "ip", "link", "set", "lo", "up"}, &error_);
}

PeerNamespace::~PeerNamespace() {
    // Deleting one veth end removes the other too. Results are ignored, since after a failed setup
    // some of this may not exist.
    RunCommand({"ip", "link", "del", host_});
    RunCommand({"ip", "netns", "del", name_});
}

bool PeerNamespace::Cut() {
    return RunCommand({"ip", "netns", "exec", name_, "ip", "link", "set", peer_, "down"}, &error_);
}

}  // namespace karvel::test
