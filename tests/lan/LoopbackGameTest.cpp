// Two copies of the game in one process, connected over loopback, play whole games: the sockets run
// on Qt's event loop, each copy's game timers on a virtual clock of its own.
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "LanCopy.h"
#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"
#include "field/TPoleGraphics.h"
#include "platform/HandlerGuard.h"
#include "platform/TGameRandom.h"
#include "players/TBoardCursor.h"
#include "players/TKVHumanPlayer.h"

namespace karvel::test {
namespace {

constexpr int kRows = 10;
constexpr int kSide = 10;
constexpr int kRightStart = 11;

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

int Mirror(int column) { return column < kRightStart ? column + kRightStart : column - kRightStart; }

void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) { return QTest::qWaitFor(done, timeoutMs); }

// Plays the human of a copy the way a player clicks: places each object at the first cell where
// it fits (turning it when it fits nowhere), shoots the enemy area in a seeded order, and after a
// mine sinks the first own ship cell it finds.
class HumanBot {
public:
    HumanBot(LanCopy& copy, std::uint32_t seed) : copy_(copy), random_(seed) {}

    // Plays with the board's keys: the cursor is walked to each cell with the arrow steps, and
    // the cell is clicked with Space (or turned with R).
    void UseKeys() { cursor_ = std::make_unique<TBoardCursor>(copy_.Human()); }
    int KeyActions() const { return keyActions_; }

    // One click, or nothing when this player has no move to make now.
    bool Act() {
        TKVHumanPlayer& human = copy_.Human();
        TKVPole& field = copy_.controller->GameField();
        switch (human.GetStage()) {
            case psSetShips:
                return Place(human, field);
            case psAttack:
                return Shoot(human);
            case psKillOwnShip:
                return SinkOwn(human, field);
            default:
                return false;
        }
    }

    // The next shot goes at this cell of the enemy area first.
    void AimAt(int row, int column) { aimed_.push_back(row * 100 + column); }
    int OwnShipsSunk() const { return sunk_; }

private:
    bool Place(TKVHumanPlayer& human, TKVPole& field) {
        TKVShipGameObject* object = human.CurrentObject();
        if (!object) return false;
        for (int turn = 0; turn < 2; ++turn) {
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kSide; ++column) {
                    field.PreviewObject(object, row, column);
                    if (object->GetState() != ssMayStay) continue;
                    Click(human, row, column, 0);
                    return true;
                }
            }
            Click(human, 0, 0, 1);  // turns it, and sends nothing
        }
        return false;
    }

    bool Shoot(TKVHumanPlayer& human) {
        while (!aimed_.empty()) {
            const int cell = aimed_.front();
            aimed_.erase(aimed_.begin());
            if (Fire(human, cell / 100, cell % 100)) return true;
        }
        for (int tries = 0; tries < 1000; ++tries) {
            if (Fire(human, random_.Below(kRows), kRightStart + random_.Below(kSide))) return true;
        }
        return false;
    }

    bool Fire(TKVHumanPlayer& human, int row, int column) {
        if (!shots_.insert(row * 100 + column).second) return false;
        Click(human, row, column, 0);
        return true;
    }

    bool SinkOwn(TKVHumanPlayer& human, TKVPole& field) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kSide; ++column) {
                TPoleCell* cell = field.Cell(row, column);
                if (!cell || !cell->Object() || cell->Object()->IsMine()) continue;
                if (cell->Object()->PartState(cell->ObjectPart()) != ssIntact) continue;
                ++sunk_;
                Click(human, row, column, 0);
                return true;
            }
        }
        return false;
    }

    void Click(TKVHumanPlayer& human, int row, int column, int button) {
        if (!cursor_) {
            human.Move(row, column, button);
            return;
        }
        // A turn acts wherever the cursor is.
        if (button == 0) {
            for (int step = 0;
                 step < 100 && !(cursor_->IsOnCell() && cursor_->Row() == row && cursor_->Column() == column); ++step) {
                if (!cursor_->IsOnCell()) cursor_->Home();
                else if (cursor_->Row() != row) cursor_->Step(cursor_->Row() < row ? 1 : -1, 0);
                else cursor_->Step(0, cursor_->Column() < column ? 1 : -1);
            }
            ASSERT_TRUE(cursor_->Row() == row && cursor_->Column() == column) << row << "," << column;
            cursor_->Act();
        } else {
            cursor_->Turn();
        }
        ++keyActions_;
    }

    LanCopy& copy_;
    std::unique_ptr<TBoardCursor> cursor_;
    int keyActions_ = 0;
    int sunk_ = 0;
    TGameRandom random_;
    std::set<int> shots_;
    std::vector<int> aimed_;
};

// A shot list as the other copy writes it.
std::string Mirrored(const QStringList& shots) {
    QStringList out;
    for (const QString& shot : shots)
        out << shot.section(QLatin1Char(','), 0, 0) + QLatin1Char(',') +
                   QString::number(Mirror(shot.section(QLatin1Char(','), 1, 1).toInt()));
    return out.join(QLatin1Char(' ')).toStdString();
}

class LoopbackGame : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorPresenter([this](const QString& message) { errors_ << message; });
        NewCopies();
    }
    void NewCopies() {
        master_.reset();
        slave_.reset();
        port_ = FreePort();
        master_ = std::make_unique<LanCopy>(QStringLiteral("KarvelLanMaster"), QStringLiteral("Ann"), port_);
        slave_ = std::make_unique<LanCopy>(QStringLiteral("KarvelLanSlave"), QStringLiteral("Bob"), port_);
    }
    void TearDown() override {
        master_.reset();
        slave_.reset();
        SetErrorPresenter(nullptr);
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QStringLiteral("; ")).toStdString();
    }

    // The slave listens modally; the master's session start runs inside that wait, connects and
    // asks for the game, and the slave approves.
    void Connect() {
        slave_->ChooseNetworkGame(false);
        master_->ChooseNetworkGame(true);
        QTimer::singleShot(0, [this] { Guarded([this] { master_->controller->StartSession(); }); });
        slave_->controller->StartSession();
        ASSERT_TRUE(PumpUntil([this] { return Placing(*master_) && Placing(*slave_); }));
    }

    static bool Placing(LanCopy& copy) {
        return copy.controller->RightPlayerIsNetwork() && copy.Human().GetStage() == psSetShips;
    }

    static bool Over(LanCopy& copy) { return copy.Human().GetStage() == psIdle && copy.Peer().GetStage() == psIdle; }

    // Lets both clocks run, both bots click and the sockets deliver until both games are over.
    void PlayToEnd(HumanBot& masterBot, HumanBot& slaveBot) {
        const auto canMove = [](LanCopy& copy) {
            const int stage = copy.Human().GetStage();
            return stage == psSetShips || stage == psAttack || stage == psKillOwnShip;
        };
        for (int round = 0; round < 5000 && !(Over(*master_) && Over(*slave_)); ++round) {
            master_->scheduler.AdvanceBy(20);
            slave_->scheduler.AdvanceBy(20);
            const bool moved = masterBot.Act() | slaveBot.Act();
            Pump();
            // Nobody can click until the last click has crossed the wire.
            if (!moved)
                PumpUntil([&] { return canMove(*master_) || canMove(*slave_) || (Over(*master_) && Over(*slave_)); },
                          2000);
        }
        ASSERT_TRUE(Over(*master_) && Over(*slave_))
            << "stages " << int(master_->Human().GetStage()) << int(master_->Peer().GetStage()) << " / "
            << int(slave_->Human().GetStage()) << int(slave_->Peer().GetStage());
    }

    // Both copies agree on both fields cell by cell, and on the scores.
    void ExpectSameGame() {
        const TKVPole& a = master_->controller->GameField();
        const TKVPole& b = slave_->controller->GameField();
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column <= 20; ++column) {
                if (column == 10) continue;
                EXPECT_EQ(CellState(a, row, column), CellState(b, row, Mirror(column)))
                    << "row " << row << " column " << column;
            }
        }
        EXPECT_EQ(master_->Human().IsDefeated(), slave_->Peer().IsDefeated());
        EXPECT_EQ(master_->Peer().IsDefeated(), slave_->Human().IsDefeated());
        EXPECT_NE(master_->Human().IsDefeated(), master_->Peer().IsDefeated());
        EXPECT_EQ(master_->Human().ScoreText(), slave_->Peer().ScoreText());
        EXPECT_EQ(master_->Peer().ScoreText(), slave_->Human().ScoreText());
        EXPECT_EQ(Mirrored(master_->Human().ShotList()), slave_->Peer().ShotList().join(' ').toStdString());
        EXPECT_EQ(Mirrored(master_->Peer().ShotList()), slave_->Human().ShotList().join(' ').toStdString());
    }

    // A mine of the slave's fleet, as the master's copy holds it.
    bool FindPeerMine(int& row, int& column) {
        const TKVPole& field = master_->controller->GameField();
        for (row = 0; row < kRows; ++row) {
            for (column = kRightStart; column < kRightStart + kSide; ++column) {
                TPoleCell* cell = field.Cell(row, column);
                if (cell && cell->Object() && cell->Object()->IsMine()) return true;
            }
        }
        return false;
    }

    std::unique_ptr<LanCopy> master_, slave_;
    quint16 port_ = 0;
    QStringList errors_;
};

TEST_F(LoopbackGame, TwoCopiesPlayWholeGamesAndChat) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_TRUE(master_->session->IsConnected());
    EXPECT_TRUE(slave_->session->IsConnected());
    EXPECT_EQ(master_->session->Status(), QStringLiteral("Connected"));
    EXPECT_TRUE(slave_->infos.contains(QStringLiteral("Do you want to play with Ann in game 'Standard'?")));
    EXPECT_EQ(master_->Human().Opponent()->Name(), QStringLiteral("Bob"));
    EXPECT_EQ(slave_->Human().Opponent()->Name(), QStringLiteral("Ann"));

    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        HumanBot masterBot(*master_, 11 + game), slaveBot(*slave_, 29 + game);
        // The slave places first, so the order is plain: it shoots first on both copies.
        while (slaveBot.Act()) {}
        ASSERT_TRUE(PumpUntil([this] { return master_->Peer().GetStage() == psWaitForEnemy; }));
        int mineRow = 0, mineColumn = 0;
        const bool hasMine = FindPeerMine(mineRow, mineColumn);
        if (hasMine) masterBot.AimAt(mineRow, mineColumn);
        ASSERT_NO_FATAL_FAILURE(PlayToEnd(masterBot, slaveBot));
        ExpectSameGame();
        ASSERT_TRUE(hasMine);
        EXPECT_GT(masterBot.OwnShipsSunk(), 0);

        // A chat line each way.
        ASSERT_TRUE(master_->session->SendChat(QStringLiteral("hello CloseGame")));
        ASSERT_TRUE(slave_->session->SendChat(QStringLiteral("hi")));
        ASSERT_TRUE(PumpUntil([this] { return !slave_->chat.isEmpty() && !master_->chat.isEmpty(); }));
        EXPECT_EQ(slave_->chat.takeLast(), QStringLiteral("Ann::hello CloseGame"));
        EXPECT_EQ(master_->chat.takeLast(), QStringLiteral("Bob::hi"));
        EXPECT_TRUE(slave_->session->IsConnected());

        if (game == 0) {
            // The next game on the same connection, asked for by the master.
            QTimer::singleShot(0, [this] { Guarded([this] { master_->controller->QuickNewGame(); }); });
            ASSERT_TRUE(PumpUntil([this] { return Placing(*master_) && Placing(*slave_); }));
        }
    }
    EXPECT_EQ(master_->setupOpened, 0);
    EXPECT_EQ(slave_->setupOpened, 0);
}

// Someone else who reaches the listening copy's port during the game: each of three connections
// sends one message that would end or steer the game if it were heard.
TEST_F(LoopbackGame, AStrangerIsShutOutUnheardAndTheGameGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    const int received = slave_->session->ReceivedCount(), sent = slave_->session->SentCount();
    const QStringList infos = slave_->infos;
    for (const QByteArray& message : {QByteArray("chatmsg=Eve::I am not Ann"), QByteArray("CloseGame"),
                                      QByteArray("StartNewGame=1|PlayerName=Eve|")}) {
        SCOPED_TRACE(message.constData());
        QTcpSocket stranger;
        stranger.connectToHost(QHostAddress::LocalHost, port_);
        ASSERT_TRUE(stranger.waitForConnected(5000));
        stranger.write(message);
        // Shut at once: the stranger's socket is closed by the copy.
        ASSERT_TRUE(PumpUntil([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }, 5000));
    }
    EXPECT_EQ(slave_->session->RefusedConnections(), 3);
    EXPECT_TRUE(slave_->chat.isEmpty());
    EXPECT_EQ(slave_->infos, infos);
    EXPECT_EQ(slave_->session->ReceivedCount(), received);
    EXPECT_EQ(slave_->session->ErrorCount(), 0);
    EXPECT_EQ(slave_->session->Status(), QStringLiteral("Connected"));
    EXPECT_TRUE(slave_->session->IsConnected());

    // What the copy sends still goes to its own peer.
    ASSERT_TRUE(slave_->session->SendChat(QStringLiteral("still here")));
    EXPECT_EQ(slave_->session->SentCount(), sent + 1);
    ASSERT_TRUE(PumpUntil([this] { return !master_->chat.isEmpty(); }));
    EXPECT_EQ(master_->chat.last(), QStringLiteral("Bob::still here"));

    HumanBot masterBot(*master_, 3), slaveBot(*slave_, 4);
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(masterBot, slaveBot));
    ExpectSameGame();
    EXPECT_FALSE(slave_->infos.contains(QStringLiteral("Your opponent left the game")));
    EXPECT_FALSE(master_->infos.contains(QStringLiteral("Your opponent left the game")));
    EXPECT_EQ(slave_->setupOpened, 0);
    EXPECT_EQ(master_->setupOpened, 0);
}

// The texts that let a copy go on with the connection it has instead of making a new one.
TEST_F(LoopbackGame, ProbeAndConfirmationKeepTheOpenConnection) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    QTcpSocket* slaveSocket = nullptr;
    for (QTcpSocket* socket : slave_->session->findChildren<QTcpSocket*>())
        if (socket->state() == QAbstractSocket::ConnectedState) slaveSocket = socket;
    ASSERT_NE(slaveSocket, nullptr);

    // The listening side starts waiting again with its peer still there: it asks, the peer answers,
    // and the wait ends Connected on the same connection.
    const int masterReceived = master_->session->ReceivedCount();
    slave_->session->WaitForOpponent(false, QString(), QString());
    EXPECT_EQ(slave_->session->Status(), QStringLiteral("Connected"));
    EXPECT_TRUE(slave_->session->IsConnected());
    EXPECT_GT(master_->session->ReceivedCount(), masterReceived);
    EXPECT_EQ(slaveSocket->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(slave_->session->RefusedConnections(), 0);

    // The master asks for a new game on the connection it has.
    const quint16 port = static_cast<quint16>(master_->session->ClientLocalPort());
    QTimer::singleShot(0, [this] { Guarded([this] { master_->session->ConnectToOpponent("127.0.0.1"); }); });
    ASSERT_TRUE(PumpUntil([this] { return Placing(*master_) && Placing(*slave_); }));
    EXPECT_EQ(master_->session->ClientLocalPort(), port);
    EXPECT_EQ(slaveSocket->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(slave_->setupOpened, 0);
    EXPECT_EQ(master_->setupOpened, 0);
}

// Chat between two copies that announce UTF-8 carries any script; to a copy that does not, it goes
// in Windows-1252, and the sender shows it as the peer will.
TEST_F(LoopbackGame, ChatKeepsEveryScriptBetweenCopiesAndShowsWhatAnOlderPeerGets) {
    const QString line = QString::fromUtf8("Привет 🙂 „ok“ €");
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older);
        if (older) {
            NewCopies();
            slave_->session->SetBaseProtocolOnly(true);
        }
        ASSERT_NO_FATAL_FAILURE(Connect());
        // The announcement follows the approval, and is read once the approved game is built.
        if (!older) {
            EXPECT_TRUE(PumpUntil([this] { return master_->session->PeerWritesUtf8(); }));
        }
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(master_->session->PeerWritesUtf8(), !older);
        const std::optional<QString> shown = master_->session->SendChat(line);
        ASSERT_TRUE(shown);
        const QString expected = older ? QString::fromUtf8("Ann::?????? ? „ok“ €") : QStringLiteral("Ann::") + line;
        EXPECT_EQ(*shown, expected);
        ASSERT_TRUE(PumpUntil([this] { return !slave_->chat.isEmpty(); }));
        EXPECT_EQ(slave_->chat.takeLast(), expected);
        if (!older) {
            ASSERT_TRUE(slave_->session->SendChat(QString::fromUtf8("Ответ ✓")));
            ASSERT_TRUE(PumpUntil([this] { return !master_->chat.isEmpty(); }));
            EXPECT_EQ(master_->chat.takeLast(), QString::fromUtf8("Bob::Ответ ✓"));
        }
    }
}

TEST_F(LoopbackGame, ACopyPlayedByKeysShowsTheSameCellsOnBoth) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    HumanBot masterBot(*master_, 7), slaveBot(*slave_, 13);
    masterBot.UseKeys();
    while (slaveBot.Act()) {}
    ASSERT_TRUE(PumpUntil([this] { return master_->Peer().GetStage() == psWaitForEnemy; }));
    int mineRow = 0, mineColumn = 0;
    ASSERT_TRUE(FindPeerMine(mineRow, mineColumn));
    masterBot.AimAt(mineRow, mineColumn);
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(masterBot, slaveBot));
    EXPECT_GT(masterBot.KeyActions(), 20);
    ExpectSameGame();

    // The copy that lost shows the winner's ships never hit, as the peer placed them; the
    // winner's copy has nothing of the loser's left to show.
    LanCopy& loser = master_->Human().IsDefeated() ? *master_ : *slave_;
    const TKVPole& field = loser.controller->GameField();
    const QImage& picture = field.Graphics()->Buffer();
    int intact = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = kRightStart; column < kRightStart + kSide; ++column) {
            const TPoleCell* cell = field.Cell(row, column);
            const QRgb p = picture.pixel(column * field.CellWidth() + field.CellWidth() / 2,
                                         row * field.CellHeight() + field.CellHeight() / 2);
            // The fixture's object frames are (frame, 200, ...); the sea is not.
            if (!cell || !cell->Object()) {
                if (!loser.Human().ShotList().contains(TPole::CellText(row, column))) {
                    EXPECT_NE(qGreen(p), 200) << "sea at " << row << "," << column;
                }
                continue;
            }
            if (cell->Object()->IsMine() || cell->Object()->PartState(cell->ObjectPart()) != ssIntact) continue;
            ++intact;
            EXPECT_EQ(qGreen(p), 200) << "a drawn part at " << row << "," << column;
        }
    EXPECT_GT(intact, 0);
}

TEST_F(LoopbackGame, BothFleetsDoneAtOnceStillGiveOneFirstShot) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    HumanBot masterBot(*master_, 5), slaveBot(*slave_, 6);
    // Neither copy hears of the other's last placement before its own player has finished.
    while (masterBot.Act()) {}
    while (slaveBot.Act()) {}
    EXPECT_EQ(master_->Human().GetStage(), psWaitForEnemy);
    EXPECT_EQ(slave_->Human().GetStage(), psWaitForEnemy);
    ASSERT_TRUE(PumpUntil([this] {
        return master_->Peer().GetStage() != psSetShips && slave_->Peer().GetStage() != psSetShips &&
               !master_->Peer().HoldsFirstTurn() && !slave_->Peer().HoldsFirstTurn();
    })) << int(master_->Peer().GetStage())
        << int(slave_->Peer().GetStage()) << master_->Peer().HoldsFirstTurn() << slave_->Peer().HoldsFirstTurn();
    // The tie goes to the copy that asked for the game.
    EXPECT_EQ(master_->Human().GetStage(), psAttack);
    EXPECT_EQ(master_->Peer().GetStage(), psWaitForEnemy);
    EXPECT_EQ(slave_->Human().GetStage(), psWaitForEnemy);
    EXPECT_EQ(slave_->Peer().GetStage(), psAttack);
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(masterBot, slaveBot));
    ExpectSameGame();
}

TEST_F(LoopbackGame, PeerThatVanishesIsReportedAsLeaving) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // No "CloseGame": the connection simply ends.
    slave_.reset();
    ASSERT_TRUE(PumpUntil([this] { return master_->setupOpened > 0; }));
    EXPECT_TRUE(master_->infos.contains(QStringLiteral("Your opponent left the game")));
    EXPECT_FALSE(master_->session->IsConnected());
    EXPECT_EQ(master_->session->ErrorCount(), 0);  // a closed connection is no socket error
}

TEST_F(LoopbackGame, LeavingSendsCloseGame) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    master_->session->LeaveGame();
    ASSERT_TRUE(PumpUntil([this] { return slave_->setupOpened > 0; }));
    EXPECT_TRUE(slave_->infos.contains(QStringLiteral("Your opponent left the game")));
    EXPECT_FALSE(slave_->session->IsConnected());
    EXPECT_EQ(slave_->session->ErrorCount(), 0);
    EXPECT_EQ(master_->setupOpened, 0);
}

}  // namespace
}  // namespace karvel::test
