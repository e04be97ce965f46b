#include "ChaosRelay.h"

#include <array>
#include <sys/socket.h>

namespace karvel::test {

namespace {

// The texts a message can begin with: the relay injects only where one of them starts a read, so
// what it adds never lands inside a real message.
const std::array<QByteArray, 11> kOpenings = {"CloseGame",
                                              "NeedAlreadyHaveConnectionMessage",
                                              "AlreadyHaveConnectionWithClient",
                                              "StartNewGame=",
                                              "ApprovedPlayerName=",
                                              "NotApproved=",
                                              "FirstShotRule=",
                                              "PlacementDone=",
                                              "Charset=",
                                              "<ccrdxy>",
                                              "chatmsg="};

bool StartsMessage(const QByteArray& bytes) {
    for (const QByteArray& opening : kOpenings)
        if (bytes.startsWith(opening)) return true;
    return false;
}

// Whether an opening starts inside the noise, alone or run on into any message that may follow.
bool NoiseStartsMessage(const QByteArray& noise) {
    for (const QByteArray& next : kOpenings) {
        const QByteArray joined = noise + next;
        for (const QByteArray& opening : kOpenings) {
            const qsizetype at = joined.indexOf(opening);
            if (at >= 0 && at < noise.size()) return true;
        }
    }
    return false;
}

constexpr int kTickMs = 1;
constexpr qsizetype kOverflowBytes = 70 * 1024;

}  // namespace

ChaosRelay::ChaosRelay(quint16 targetPort, const FaultPlan& plan, std::uint32_t seed)
    : plan_(plan), random_(seed), targetPort_(targetPort) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] { Accept(); });
    connect(&tick_, &QTimer::timeout, this, [this] { Tick(); });
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.start(kTickMs);
    clock_.start();
}

ChaosRelay::~ChaosRelay() {
    for (QTcpSocket* socket : {connecting_.get(), listening_.get()})
        if (socket) socket->disconnect(this);
}

bool ChaosRelay::Closed() const {
    const auto gone = [](const std::unique_ptr<QTcpSocket>& socket) {
        return !socket || socket->state() == QAbstractSocket::UnconnectedState;
    };
    return connecting_ && gone(connecting_) && gone(listening_);
}

void ChaosRelay::Accept() {
    QTcpSocket* socket = server_.nextPendingConnection();
    if (!socket || connecting_) {
        // One game, one connection: a second one is not ours to pass on.
        if (socket) socket->abort();
        return;
    }
    connecting_.reset(socket);
    connecting_->setParent(nullptr);
    listening_ = std::make_unique<QTcpSocket>();
    directions_[1].from = connecting_.get();
    directions_[1].to = listening_.get();
    directions_[0].from = listening_.get();
    directions_[0].to = connecting_.get();
    for (int side : {0, 1}) {
        QTcpSocket* from = directions_[side].from;
        // As the game's own sockets: without it small writes wait for the peer's acknowledgement.
        from->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(from, &QTcpSocket::readyRead, this, [this, side] { Arrived(side); });
        connect(from, &QTcpSocket::disconnected, this, [this, side] { SourceClosed(side); });
    }
    listening_->connectToHost(QHostAddress::LocalHost, targetPort_);
}

QByteArray ChaosRelay::Noise() {
    for (;;) {
        QByteArray noise;
        const int length = 1 + static_cast<int>(random_() % 40);
        for (int i = 0; i < length; ++i) {
            // Mostly letters and the protocol's own signs, so that the noise looks like a message.
            const char signs[] = "<>/|=:cdrxyCGSNAP0123456789 ";
            noise += random_() % 3 == 0 ? static_cast<char>(random_() % 256) : signs[random_() % (sizeof signs - 1)];
        }
        if (!NoiseStartsMessage(noise)) return noise;
    }
}

void ChaosRelay::Arrived(int side) {
    Direction& direction = directions_[side];
    QByteArray bytes = direction.from->readAll();
    if (bytes.isEmpty() || dropped_) return;
    recorded_[side] += bytes;
    QByteArray broken;
    if (StartsMessage(bytes)) {
        if (plan_.strayPercent > 0 && placed_[0] && placed_[1] && Percent() < plan_.strayPercent) {
            static const char* const kStrays[] = {"NeedAlreadyHaveConnectionMessage", "AlreadyHaveConnectionWithClient",
                                                  "ApprovedPlayerName=Eve|", "FirstShotRule=1|", "Charset=UTF-8|"};
            bytes.prepend(kStrays[random_() % 5]);
            ++counts_.strays;
        }
        if (plan_.noisePercent > 0 && Percent() < plan_.noisePercent) {
            bytes.prepend(Noise());
            ++counts_.noise;
        }
        if (plan_.brokenBlockPercent > 0 && reported_ && Percent() < plan_.brokenBlockPercent) {
            broken = "<ccrdxy>Y=?" + QByteArray::number(random_() % 1000) + "|X=1|S=3|N=|O=0</ccrdxy>";
            ++counts_.brokenBlocks[side];
        }
    }
    if (recorded_[side].contains("PlacementDone=")) placed_[side] = true;
    const qint64 now = clock_.elapsed();
    qint64 releaseAt = now;
    if (plan_.maxDelayMs > 0 && Percent() < plan_.delayPercent) {
        const qint64 delay = random_() % (plan_.maxDelayMs + 1);
        if (delay > 0) ++counts_.delayed;
        releaseAt += delay;
    }
    if (plan_.burstMs > 0) releaseAt = (releaseAt / plan_.burstMs + 1) * plan_.burstMs;
    // Never before what arrived earlier: TCP keeps the order, and so must we.
    if (!direction.held.empty()) releaseAt = std::max(releaseAt, direction.held.back().releaseAt);
    if (!broken.isEmpty()) direction.held.push_back({broken, releaseAt, true});
    direction.held.push_back({bytes, releaseAt});
    // Nothing to wait for: out at once rather than on the next tick.
    if (releaseAt <= now) Release(side, now);
}

void ChaosRelay::Tick() {
    if (dropped_) return;
    const qint64 now = clock_.elapsed();
    for (int side : {0, 1}) Release(side, now);
}

void ChaosRelay::Release(int side, qint64 now) {
    Direction& direction = directions_[side];
    if (!direction.to || direction.to->state() != QAbstractSocket::ConnectedState) return;
    if (direction.awaitedReports > 0) {
        if (reported_(side) < direction.awaitedReports) return;
        direction.awaitedReports = 0;
    }
    QByteArray out;
    int chunks = 0;
    bool endsWithBroken = false;
    while (!direction.held.empty() && direction.held.front().releaseAt <= now) {
        out += direction.held.front().bytes;
        endsWithBroken = direction.held.front().awaitReport;
        direction.held.pop_front();
        ++chunks;
        if (endsWithBroken) break;
    }
    if (!out.isEmpty()) {
        if (chunks > 1) ++counts_.merged;
        if (plan_.cutPercent > 0 && out.size() > 1 && Percent() < plan_.cutPercent) {
            // The rest goes out on the following ticks, so the peer reads the pieces apart.
            const qsizetype piece = 1 + static_cast<qsizetype>(random_() % std::min<qsizetype>(8, out.size() - 1));
            direction.held.push_front({out.mid(piece), now + 1, endsWithBroken});
            out.truncate(piece);
            endsWithBroken = false;
            ++counts_.cut;
        }
        if (endsWithBroken) direction.awaitedReports = ++direction.brokenSent;
        if (plan_.dropAfterBytes >= 0 && counts_.bytes + out.size() >= plan_.dropAfterBytes) {
            out.truncate(plan_.dropAfterBytes - counts_.bytes);
            direction.to->write(out);
            counts_.bytes += out.size();
            Drop();
            return;
        }
        direction.to->write(out);
        direction.to->flush();
        counts_.bytes += out.size();
    }
    // The sender closed: once everything it sent is out, the other side is closed too.
    if (direction.fromClosed && direction.held.empty()) {
        direction.to->disconnectFromHost();
        direction.fromClosed = false;
    }
}

void ChaosRelay::Drop() {
    dropped_ = true;
    for (Direction& direction : directions_) direction.held.clear();
    if (plan_.overflowAtDrop) {
        // The listener waits for the end of a block that never comes; it must give up on us.
        ++counts_.overflows;
        listening_->write("<ccrdxy>Y=" + QByteArray(kOverflowBytes, '7'));
        listening_->flush();
        dropped_ = false;  // what follows is passed on again, so the listener's close reaches the other side
        plan_.dropAfterBytes = -1;
        return;
    }
    ++counts_.drops;
    for (QTcpSocket* socket : {connecting_.get(), listening_.get()}) {
        if (plan_.dropWithReset) {
            // A zero linger makes the close a reset, as when a link or a host goes down hard.
            const linger reset{1, 0};
            ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            socket->abort();
        } else {
            socket->disconnectFromHost();
        }
    }
    if (plan_.dropWithReset) ++counts_.resets;
}

void ChaosRelay::SourceClosed(int side) {
    Arrived(side);
    directions_[side].fromClosed = true;
    Release(side, clock_.elapsed());
}

}  // namespace karvel::test
