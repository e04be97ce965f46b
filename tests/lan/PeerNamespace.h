#pragma once

#include <QString>
#include <QStringList>

namespace karvel::test {

// Runs a command; false, with what it said in `error`, when it fails.
bool RunCommand(const QStringList& command, QString* error = nullptr);

// A network namespace of the test's own with one end of a veth pair in it: the host end gets
// PREFIX.N.1, the namespace end PREFIX.N.2 (a /30 of its own). Needs root and iproute2; ok_ says
// whether it could be made. `tag` (two letters) keeps the names of two tests apart.
class PeerNamespace {
public:
    PeerNamespace(const QString& tag, const QString& prefix);
    ~PeerNamespace();
    PeerNamespace(const PeerNamespace&) = delete;
    PeerNamespace& operator=(const PeerNamespace&) = delete;

    // The far end goes silent: nothing is closed or reset, packets just stop.
    bool Cut();

    bool ok_ = false;
    QString error_, name_, host_, peer_, hostAddress_, peerAddress_;
};

}  // namespace karvel::test
