#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <random>

namespace karvel::test {

// What the relay does to the traffic of one game.
struct FaultPlan {
    int maxDelayMs = 0;          // a read is held back up to this long; the order stays
    int delayPercent = 100;      // how many reads are held back
    int burstMs = 0;             // held bytes go out only on multiples of this: reads in between merge
    int cutPercent = 0;          // a release goes out in pieces of 1..8 bytes, one write per tick
    int noisePercent = 0;        // before a message: bytes that start no message
    int brokenBlockPercent = 0;  // before a message: a coordinate block whose row is not a number
    // Once both fleets are placed, before a message: a session message that has no place there
    // (a probe, a confirmation, an approval nobody asked for, an announcement again).
    int strayPercent = 0;
    qint64 dropAfterBytes = -1;   // both connections end once this many bytes have passed
    bool dropWithReset = false;   // ended by a reset instead of a close
    bool overflowAtDrop = false;  // instead of ending: an unfinished block of 70 KB to the listener
    bool chat = false;            // not the relay's doing: the players chat between their moves
};

// What the relay did, by kind.
struct FaultCounts {
    int delayed = 0, merged = 0, cut = 0, noise = 0, strays = 0, drops = 0, resets = 0, overflows = 0;
    int brokenBlocks[2] = {0, 0};  // toward the connecting side [0] and the listening side [1]
    qint64 bytes = 0;
};

// A man in the middle on loopback between a connecting copy and a listening one, seeded: it
// accepts one connection, opens its own to the listener and passes the bytes both ways through the
// plan's faults. When either side closes, what is still held goes out and the other side is closed,
// as a real proxy would.
class ChaosRelay : public QObject {
public:
    ChaosRelay(quint16 targetPort, const FaultPlan& plan, std::uint32_t seed);
    ~ChaosRelay() override;

    quint16 Port() const { return server_.serverPort(); }
    const FaultCounts& Counts() const { return counts_; }
    bool Dropped() const { return dropped_; }
    // Both connections are gone.
    bool Closed() const;
    // Everything that passed toward the listening side, before any fault: a recording of the
    // connecting copy's traffic.
    const QByteArray& RecordedToListener() const { return recorded_[1]; }
    // The plan's drop, at once (a game that ended before its drop point).
    void DropNow() { Drop(); }
    // How many problems the copy on a side ([0] connecting, [1] listening) has reported. A broken
    // block ends the handling of the read it came in, so what follows it is held back until that
    // copy has reported it: the block ends its read, and nothing real is lost with it.
    void SetReportedProblems(std::function<int(int side)> reported) { reported_ = std::move(reported); }
    // Nothing held back in either direction.
    bool Idle() const { return directions_[0].held.empty() && directions_[1].held.empty(); }

private:
    struct Chunk {
        QByteArray bytes;
        qint64 releaseAt;
        bool awaitReport = false;  // a broken block: nothing after it goes until it is reported
    };
    struct Direction {
        QTcpSocket* from = nullptr;
        QTcpSocket* to = nullptr;
        std::deque<Chunk> held;
        bool fromClosed = false;
        int brokenSent = 0;      // broken blocks wholly written toward the receiving copy
        int awaitedReports = 0;  // held until that copy has reported this many problems
    };

    void Accept();
    void Arrived(int side);
    void Tick();
    void Release(int side, qint64 now);
    void Drop();
    void SourceClosed(int side);
    int Percent() { return static_cast<int>(random_() % 100); }
    QByteArray Noise();

    FaultPlan plan_;
    std::mt19937 random_;
    quint16 targetPort_;
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> connecting_, listening_;
    Direction directions_[2];  // [1]: connecting -> listening, [0]: listening -> connecting
    QTimer tick_;
    QElapsedTimer clock_;
    FaultCounts counts_;
    QByteArray recorded_[2];
    std::function<int(int side)> reported_;
    bool dropped_ = false;
    bool placed_[2] = {false, false};  // a "PlacementDone" has passed toward that side
};

}  // namespace karvel::test
