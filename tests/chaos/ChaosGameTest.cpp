// Two copies of the game play whole games through a relay that delays, merges and cuts what
// passes, injects bytes and drops the connection, over many seeded games. The sockets need real
// time; the game's own timers run on each copy's virtual clock. At the end of each game both
// copies are compared cell by cell: a difference is allowed only where the connection was dropped,
// and every drop must reach both players as the opponent leaving.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "ChaosRelay.h"
#include "LanCopy.h"
#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"
#include "platform/HandlerGuard.h"
#include "platform/TGameRandom.h"
#include "players/TKVHumanPlayer.h"

namespace karvel::test {
namespace {

constexpr int kRows = 10;
constexpr int kSide = 10;
constexpr int kRightStart = 11;
// Real time one game may take before it counts as hung.
constexpr int kGameBoundMs = 20000;
// Virtual time each round of clicks gives both copies' game timers.
constexpr int kStepMs = 50;
const QString kLeft = QStringLiteral("Your opponent left the game");

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs the event loop until `done` holds or the time is up. The relay's own tick wakes it every
// millisecond, so it never sleeps longer than that past the moment `done` becomes true.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int Mirror(int column) { return column < kRightStart ? column + kRightStart : column - kRightStart; }

// Plays one copy's human with seeded clicks: each object at a random cell where it may stand
// (turned at random), shots at random cells of the enemy area, and after a mine a random own
// ship cell.
class ChaosBot {
public:
    ChaosBot(LanCopy& copy, std::uint32_t seed) : copy_(copy), random_(seed) {}

    bool Act() {
        TKVHumanPlayer& human = copy_.Human();
        switch (human.GetStage()) {
            case psSetShips:
                return Place(human, copy_.controller->GameField());
            case psAttack:
                return Shoot(human);
            case psKillOwnShip:
                return SinkOwn(human, copy_.controller->GameField());
            default:
                return false;
        }
    }

private:
    bool Place(TKVHumanPlayer& human, TKVPole& field) {
        TKVShipGameObject* object = human.CurrentObject();
        if (!object) return false;
        if (random_.Below(2) == 1) human.Move(0, 0, 1);  // a turn sends nothing
        for (int turn = 0; turn < 2; ++turn) {
            std::vector<int> cells;
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kSide; ++column) {
                    field.PreviewObject(object, row, column);
                    if (object->GetState() == ssMayStay) cells.push_back(row * 100 + column);
                }
            }
            if (!cells.empty()) {
                const int cell = cells[random_.Below(static_cast<int>(cells.size()))];
                human.Move(cell / 100, cell % 100, 0);
                return true;
            }
            human.Move(0, 0, 1);
        }
        return false;
    }

    bool Shoot(TKVHumanPlayer& human) {
        for (int tries = 0; tries < 1000; ++tries) {
            const int row = random_.Below(kRows), column = kRightStart + random_.Below(kSide);
            if (!shots_.insert(row * 100 + column).second) continue;
            human.Move(row, column, 0);
            return true;
        }
        return false;
    }

    bool SinkOwn(TKVHumanPlayer& human, TKVPole& field) {
        std::vector<int> cells;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kSide; ++column) {
                TPoleCell* cell = field.Cell(row, column);
                if (!cell || !cell->Object() || cell->Object()->IsMine()) continue;
                if (cell->Object()->PartState(cell->ObjectPart()) == ssIntact) cells.push_back(row * 100 + column);
            }
        }
        if (cells.empty()) return false;
        const int cell = cells[random_.Below(static_cast<int>(cells.size()))];
        human.Move(cell / 100, cell % 100, 0);
        return true;
    }

    LanCopy& copy_;
    TGameRandom random_;
    std::set<int> shots_;
};

QString Mirrored(const QStringList& shots) {
    QStringList out;
    for (const QString& shot : shots)
        out << shot.section(QLatin1Char(','), 0, 0) + QLatin1Char(',') +
                   QString::number(Mirror(shot.section(QLatin1Char(','), 1, 1).toInt()));
    return out.join(QLatin1Char(' '));
}

// Where the two copies disagree: fields cell by cell, stages, defeats, scores and shot lists.
QStringList Differences(LanCopy& master, LanCopy& slave) {
    QStringList found;
    const auto expect = [&](const QString& a, const QString& b, const QString& what) {
        if (a != b) found << what + QStringLiteral(": '") + a + QStringLiteral("' / '") + b + QLatin1Char('\'');
    };
    const TKVPole& a = master.controller->GameField();
    const TKVPole& b = slave.controller->GameField();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column <= 2 * kSide; ++column) {
            if (column == kSide) continue;
            expect(CellState(a, row, column), CellState(b, row, Mirror(column)),
                   QStringLiteral("cell %1,%2").arg(row).arg(column));
        }
    }
    const auto number = [](int value) { return QString::number(value); };
    expect(number(master.Human().GetStage()), number(slave.Peer().GetStage()), QStringLiteral("master's stage"));
    expect(number(master.Peer().GetStage()), number(slave.Human().GetStage()), QStringLiteral("slave's stage"));
    expect(number(master.Human().IsDefeated()), number(slave.Peer().IsDefeated()), QStringLiteral("master defeated"));
    expect(number(master.Peer().IsDefeated()), number(slave.Human().IsDefeated()), QStringLiteral("slave defeated"));
    expect(master.Human().ScoreText(), slave.Peer().ScoreText(), QStringLiteral("master's score"));
    expect(master.Peer().ScoreText(), slave.Human().ScoreText(), QStringLiteral("slave's score"));
    expect(Mirrored(master.Human().ShotList()), slave.Peer().ShotList().join(' '), QStringLiteral("master's shots"));
    expect(Mirrored(master.Peer().ShotList()), slave.Human().ShotList().join(' '), QStringLiteral("slave's shots"));
    return found;
}

struct GameResult {
    bool hung = false;
    bool portTaken = false;  // the listening copy could not listen: the test's own trouble, tried again
    bool finished = false;   // both games over on both copies
    bool dropped = false;    // the relay ended the connection or flooded the listener
    QStringList differences;
    // Per copy, [0] the connecting (master) and [1] the listening (slave) one.
    QStringList infos[2];
    QStringList problems[2];
    bool gone[2] = {false, false};
    bool connected[2] = {false, false};
    FaultCounts counts;
    QByteArray recording;
    QString stages;  // human and peer of each copy, for a failure's message
};

// Everything a failure needs to be understood, in one line.
std::string Describe(const GameResult& r) {
    QString text = QStringLiteral("stages %1; bytes %2").arg(r.stages).arg(r.counts.bytes);
    for (int side : {0, 1})
        text += QStringLiteral("; %1 told: [%2], problems: [%3]")
                    .arg(side == 0 ? QStringLiteral("master") : QStringLiteral("slave"),
                         r.infos[side].join(QStringLiteral(" | ")), r.problems[side].join(QStringLiteral(" | ")));
    return text.toStdString();
}

// The fault totals over every game of a test, printed at its end for the report.
struct Tally {
    int games = 0, finished = 0, dropped = 0, desyncs = 0, noticedDesyncs = 0;
    FaultCounts faults;
    void Add(const GameResult& result) {
        ++games;
        finished += result.finished;
        dropped += result.dropped;
        if (!result.differences.isEmpty()) {
            ++desyncs;
            noticedDesyncs += result.dropped;
        }
        const FaultCounts& c = result.counts;
        faults.delayed += c.delayed;
        faults.merged += c.merged;
        faults.cut += c.cut;
        faults.noise += c.noise;
        faults.strays += c.strays;
        faults.drops += c.drops;
        faults.resets += c.resets;
        faults.overflows += c.overflows;
        faults.brokenBlocks[0] += c.brokenBlocks[0];
        faults.brokenBlocks[1] += c.brokenBlocks[1];
        faults.bytes += c.bytes;
    }
    void Print(const char* name) const {
        std::printf(
            "[chaos] %s: %d games, %d finished, %d dropped; faults: %d delayed, %d merged, %d cut, %d noise, "
            "%d stray messages, %d broken blocks, %d drops (%d resets), %d floods; %lld bytes; desyncs %d (%d after a "
            "drop)\n",
            name, games, finished, dropped, faults.delayed, faults.merged, faults.cut, faults.noise, faults.strays,
            faults.brokenBlocks[0] + faults.brokenBlocks[1], faults.drops, faults.resets, faults.overflows,
            static_cast<long long>(faults.bytes), desyncs, noticedDesyncs);
    }
};

class ChaosGame : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorPresenter([this](const QString& message) { presented_ << message; });
    }
    void TearDown() override { SetErrorPresenter(nullptr); }

    // One seeded game through the relay, from the connection to the end of the game or of the
    // connection.
    GameResult Play(std::uint32_t seed, const FaultPlan& plan) {
        GameResult result;
        const quint16 listenPort = FreePort();
        ChaosRelay relay(listenPort, plan, seed);
        auto master =
            std::make_unique<LanCopy>(QStringLiteral("KarvelChaosMaster"), QStringLiteral("Ann"), relay.Port());
        auto slave = std::make_unique<LanCopy>(QStringLiteral("KarvelChaosSlave"), QStringLiteral("Bob"), listenPort);
        LanCopy* copies[2] = {master.get(), slave.get()};
        relay.SetReportedProblems(
            [&copies](int side) { return static_cast<int>(copies[side]->session->Problems().size()); });

        // A copy stuck in a modal wait would hold the test forever: past the bound every wait
        // is ended and the game counts as hung.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            result.hung = true;
            for (LanCopy* copy : copies)
                for (QEventLoop* loop : copy->loops_) loop->exit(2);
        });
        watchdog.start(kGameBoundMs);

        const auto gone = [](LanCopy& copy) { return copy.setupOpened > 0; };
        const auto over = [](LanCopy& copy) {
            return copy.Human().GetStage() == psIdle && copy.Peer().GetStage() == psIdle;
        };
        const auto placing = [](LanCopy& copy) {
            return copy.controller->RightPlayerIsNetwork() && copy.Human().GetStage() == psSetShips;
        };
        const auto ended = [&] {
            return result.hung || (over(*master) && over(*slave)) || gone(*master) || gone(*slave);
        };

        slave->ChooseNetworkGame(false);
        master->ChooseNetworkGame(true);
        // The master's start runs inside the slave's wait; a timer of this scope, so that it cannot
        // outlive the copies.
        QTimer masterStart;
        masterStart.setSingleShot(true);
        QObject::connect(&masterStart, &QTimer::timeout, [&] { Guarded([&] { master->controller->StartSession(); }); });
        masterStart.start(0);
        slave->controller->StartSession();
        // The free port can be taken by anyone between our look and the copy's listen.
        if (!slave->infos.isEmpty() && slave->infos.first() == QStringLiteral("Socket error") &&
            !slave->session->IsConnected()) {
            result.portTaken = true;
            return result;
        }
        PumpUntil([&] { return ended() || (placing(*master) && placing(*slave)); }, kGameBoundMs);

        ChaosBot masterBot(*master, seed * 2 + 1), slaveBot(*slave, seed * 2 + 2);
        const auto canMove = [](LanCopy& copy) {
            const int stage = copy.Human().GetStage();
            return stage == psSetShips || stage == psAttack || stage == psKillOwnShip;
        };
        std::mt19937 chatter(seed);
        int lines = 0;
        while (!ended()) {
            master->scheduler.AdvanceBy(kStepMs);
            slave->scheduler.AdvanceBy(kStepMs);
            // A chat line goes out now and then, right before or after a move, so that the two
            // meet in one read. (Not one with a fixed text in it: a line cut by the network just
            // before such a text cannot be told from that message on a wire without delimiters.)
            if (plan.chat && chatter() % 5 == 0) {
                LanCopy* speaker = copies[chatter() % 2];
                if (speaker->session->IsConnected())
                    speaker->session->SendChat(QStringLiteral("line %1 <b>good shot</b> | Y=3").arg(++lines));
            }
            const bool moved = masterBot.Act() | slaveBot.Act();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!moved) PumpUntil([&] { return ended() || canMove(*master) || canMove(*slave); }, 200);
        }
        // A drop the game did not reach happens now, between games.
        if (!result.hung && !gone(*master) && !gone(*slave) && plan.dropAfterBytes >= 0 && !relay.Dropped() &&
            relay.Counts().overflows == 0)
            relay.DropNow();
        if (relay.Dropped() || relay.Counts().overflows > 0) {
            // Both ends must hear of it.
            PumpUntil([&] { return result.hung || (gone(*master) && gone(*slave)); }, 5000);
        } else {
            // Whatever the relay still holds (injected blocks among it) is delivered and read.
            PumpUntil(
                [&] {
                    return result.hung ||
                           (relay.Idle() && master->session->Problems().size() >= relay.Counts().brokenBlocks[0] &&
                            slave->session->Problems().size() >= relay.Counts().brokenBlocks[1]);
                },
                5000);
        }
        watchdog.stop();

        result.finished = over(*master) && over(*slave);
        result.dropped = relay.Dropped() || relay.Counts().overflows > 0;
        if (result.finished) result.differences = Differences(*master, *slave);
        for (int side : {0, 1}) {
            result.infos[side] = copies[side]->infos;
            result.problems[side] = copies[side]->session->Problems();
            result.gone[side] = gone(*copies[side]);
            result.connected[side] = copies[side]->session->IsConnected();
        }
        result.counts = relay.Counts();
        for (LanCopy* copy : copies)
            result.stages +=
                QStringLiteral("%1%2 ").arg(int(copy->Human().GetStage())).arg(int(copy->Peer().GetStage()));
        result.recording = relay.RecordedToListener();
        tally_.Add(result);
        return result;
    }

    // What must hold after every game, whatever the faults.
    static void ExpectSound(const GameResult& result) {
        SCOPED_TRACE(Describe(result));
        EXPECT_FALSE(result.hung) << "the game neither ended nor lost its connection in time";
        if (!result.dropped) {
            EXPECT_TRUE(result.finished) << "stopped without a fault that could stop it";
            EXPECT_TRUE(result.differences.isEmpty())
                << "unnoticed desync: " << result.differences.join("; ").toStdString();
            // Every broken block is reported once, by the copy it reached, and nothing else is: noise and
            // stray session messages change nothing.
            for (int side : {0, 1}) {
                EXPECT_EQ(result.problems[side].size(), result.counts.brokenBlocks[side])
                    << side << ": " << result.problems[side].join("; ").toStdString();
                EXPECT_FALSE(result.gone[side]) << side << ": " << result.infos[side].join("; ").toStdString();
            }
            return;
        }
        // A dropped connection reaches both players as the opponent leaving; a copy flooded with an
        // unfinished message reports the socket error itself.
        for (int side : {0, 1}) {
            EXPECT_TRUE(result.gone[side]) << side << " was never told";
            EXPECT_FALSE(result.connected[side]) << side;
            const bool flooded =
                result.problems[side].contains(QStringLiteral("more than 64 KiB without a whole message"));
            if (flooded) EXPECT_TRUE(result.infos[side].contains(QStringLiteral("Socket error")));
            else
                EXPECT_TRUE(result.infos[side].contains(kLeft))
                    << side << ": " << result.infos[side].join("; ").toStdString();
        }
    }

    void Run(const char* name, int games, std::uint32_t firstSeed,
             const std::function<FaultPlan(std::mt19937&)>& plan) {
        for (int game = 0; game < games; ++game) {
            const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(game);
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            std::mt19937 random(seed);
            const FaultPlan faults = plan(random);
            GameResult result = Play(seed, faults);
            for (int attempt = 0; attempt < 3 && result.portTaken; ++attempt) result = Play(seed, faults);
            ASSERT_FALSE(result.portTaken) << "no port to listen on";
            ExpectSound(result);
            // KARVEL_CHAOS_RECORD=FOLDER keeps what the connecting copy sent, as fuzzing seeds.
            const QString folder = qEnvironmentVariable("KARVEL_CHAOS_RECORD");
            if (!folder.isEmpty() && result.finished && !result.dropped) {
                QFile file(folder + QStringLiteral("/%1-%2.txt").arg(QLatin1String(name)).arg(seed));
                if (file.open(QIODevice::WriteOnly)) file.write(result.recording);
            }
        }
        tally_.Print(name);
        EXPECT_EQ(tally_.desyncs, tally_.noticedDesyncs);
    }

    QStringList presented_;
    Tally tally_;
};

int Between(std::mt19937& random, int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); }

TEST_F(ChaosGame, DelayedMergedAndCutTrafficKeepsBothCopiesAlike) {
    Run("delays", 10, 1000, [](std::mt19937& random) {
        FaultPlan plan;
        plan.maxDelayMs = Between(random, 0, 20);
        plan.delayPercent = Between(random, 5, 30);
        // Now and then every read waits for the next multiple of a few milliseconds, so that reads
        // close together go out as one.
        plan.burstMs = random() % 4 == 0 ? Between(random, 3, 10) : 0;
        plan.cutPercent = Between(random, 0, 60);
        plan.chat = random() % 2 == 0;
        return plan;
    });
}

TEST_F(ChaosGame, InjectedBytesAreSkippedOrReportedAndChangeNothing) {
    Run("injection", 10, 2000, [](std::mt19937& random) {
        FaultPlan plan;
        plan.maxDelayMs = Between(random, 0, 8);
        plan.delayPercent = 20;
        plan.cutPercent = Between(random, 0, 40);
        plan.noisePercent = Between(random, 5, 40);
        plan.brokenBlockPercent = Between(random, 0, 10);
        plan.strayPercent = Between(random, 0, 10);
        plan.chat = random() % 2 == 0;
        return plan;
    });
}

TEST_F(ChaosGame, EveryDroppedConnectionReachesBothPlayers) {
    Run("drops", 12, 3000, [](std::mt19937& random) {
        FaultPlan plan;
        plan.maxDelayMs = Between(random, 0, 8);
        plan.delayPercent = 20;
        plan.cutPercent = Between(random, 0, 40);
        plan.noisePercent = Between(random, 0, 20);
        // From the first byte of the handshake to past a whole game's traffic.
        plan.dropAfterBytes = Between(random, 0, 9000);
        plan.dropWithReset = random() % 2 == 0;
        return plan;
    });
}

TEST_F(ChaosGame, ListenerFloodedWithAnUnfinishedMessageGivesUp) {
    Run("floods", 3, 4000, [](std::mt19937& random) {
        FaultPlan plan;
        plan.cutPercent = Between(random, 0, 30);
        plan.dropAfterBytes = Between(random, 200, 4000);
        plan.overflowAtDrop = true;
        return plan;
    });
}

}  // namespace
}  // namespace karvel::test
