#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/TSavedGame.h"
#include "app/TScrambledFile.h"
#include "platform/GameError.h"
#include "platform/TGameRandom.h"
#include "platform/TVirtualScheduler.h"
#include "players/TKVComputerPlayer.h"
#include "players/TKVHumanPlayer.h"

using namespace karvel;

namespace {

// The computer as the end of a game leaves it: a level and whether it lost.
class FinishedComputer : public TKVComputerPlayer {
public:
    using TKVComputerPlayer::TKVComputerPlayer;
    void After(int level, bool lost, const QString& name, int wins) {
        SetLevel(level);
        lostLastGame_ = lost;
        name_ = name;
        wins_ = wins;
    }
};

class NamedHuman : public TKVHumanPlayer {
public:
    using TKVHumanPlayer::TKVHumanPlayer;
    void Set(const QString& name, int wins) {
        name_ = name;
        wins_ = wins;
    }
};

struct Players {
    TVirtualScheduler scheduler;
    TGameRandom random{3};
    NamedHuman human{scheduler};
    FinishedComputer computer{scheduler, random};
};

void WriteText(const QString& path, const QByteArray& text) { TScrambledFile::WriteScrambled(path, text); }

}  // namespace

TEST(TSavedGame, SavedAndLoadedMatchKeepsSixLinesAndTheirValues) {
    QTemporaryDir dir;
    const QString path = dir.filePath("match.kvs");
    TSavedGame::Save(path, {"Ann", 2, 0}, {"Computer", 3, 5}, 0);

    const QByteArray plain = TScrambledFile::ReadScrambled(path);
    EXPECT_EQ(plain, QByteArray("Ann\r\n2\r\nComputer\r\n3\r\n5\r\n0\r\n"));
    EXPECT_EQ(QFile(path).size(), plain.size());

    const auto match = TSavedGame::Load(path);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->humanName, "Ann");
    EXPECT_EQ(match->humanWins, 2);
    EXPECT_EQ(match->computerName, "Computer");
    EXPECT_EQ(match->computerWins, 3);
    EXPECT_EQ(match->computerLevel, 5);
    EXPECT_EQ(match->levelSetting, 0);
}

TEST(TSavedGame, LevelLineIsTheLevelOfTheNextGame) {
    const struct {
        int level;
        bool lost;
        int saved;
    } cases[] = {{4, true, 5}, {7, true, 7}, {4, false, 4}, {1, true, 2}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        Players p;
        p.human.Set("Ann", 1);
        p.computer.After(c.level, c.lost, "Computer", 4);
        ASSERT_TRUE(TSavedGame::SaveGame(dir.filePath("m.kvs"), p.human, p.computer, 3));
        const auto match = TSavedGame::Load(dir.filePath("m.kvs"));
        ASSERT_TRUE(match);
        EXPECT_EQ(match->computerLevel, c.saved) << "level " << c.level << " lost " << c.lost;
        EXPECT_EQ(match->levelSetting, 3);
        EXPECT_EQ(match->humanWins, 1);
        EXPECT_EQ(match->computerWins, 4);
    }
}

TEST(TSavedGame, SavesOnlyBetweenGamesAgainstTheComputer) {
    QTemporaryDir dir;
    Players p;
    NamedHuman otherHuman{p.scheduler};

    p.human.SetStage(psSetShips);
    EXPECT_FALSE(TSavedGame::SaveGame(dir.filePath("a.kvs"), p.human, p.computer, 0));
    p.human.SetStage(psIdle);
    EXPECT_FALSE(TSavedGame::SaveGame(dir.filePath("b.kvs"), p.human, otherHuman, 0));
    EXPECT_FALSE(TSavedGame::SaveGame(dir.filePath("c.kvs"), p.computer, p.computer, 0));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const struct {
        bool rightIsComputer;
        TPlayerStage stage;
        int rightPlayerType;
        bool save, load;
    } rules[] = {{true, psIdle, 1, true, true},    {true, psSetShips, 1, false, true},
                 {true, psAttack, 1, false, true}, {true, psWaitForEnemy, 1, false, true},
                 {false, psIdle, 2, false, false}, {true, psIdle, 2, false, false},
                 {false, psIdle, 1, false, false}};
    for (const auto& r : rules) {
        EXPECT_EQ(TSavedGame::CanSave(r.rightIsComputer, r.stage, r.rightPlayerType), r.save)
            << r.rightIsComputer << ' ' << r.stage << ' ' << r.rightPlayerType;
        EXPECT_EQ(TSavedGame::CanLoad(r.rightIsComputer, r.rightPlayerType), r.load);
    }
}

TEST(TSavedGame, ResumingZeroToZeroKeepsBothZeros) {
    QTemporaryDir dir;
    WriteText(dir.filePath("z.kvs"), "Bob\r\n0\r\nComputer\r\n0\r\n1\r\n2\r\n");
    const auto match = TSavedGame::Load(dir.filePath("z.kvs"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->humanWins, 0);
    EXPECT_EQ(match->computerWins, 0);
    EXPECT_EQ(match->levelSetting, 2);
}

TEST(TSavedGame, BrokenFileRaisesTheFirstErrorTheLoadMeetsAndGivesNothing) {
    const struct {
        QByteArray text;
        QString message;
    } cases[] = {
        {"", "List index out of bounds (5)"},
        {"Ann\r\n2\r\nComputer\r\n3\r\n5\r\n", "List index out of bounds (5)"},
        {"Ann\r\nx\r\nComputer\r\n3\r\n5\r\n4\r\n", "'x' is not a valid integer value"},
        {"Ann\r\n2\r\nComputer\r\n3.5\r\n5\r\n4\r\n", "'3.5' is not a valid integer value"},
        {"Ann\r\n2\r\nComputer\r\n3\r\nfive\r\n4\r\n", "'five' is not a valid integer value"},
        // Line 5 is read first, so its error wins over line 1's.
        {"Ann\r\nx\r\nComputer\r\n3\r\n5\r\nAuto\r\n", "'Auto' is not a valid integer value"},
        {"Ann\r\n2\r\nComputer\r\n3\r\n9\r\n0\r\n", "'9' is not a valid level"},
        {"Ann\r\n2\r\nComputer\r\n3\r\n0\r\n0\r\n", "'0' is not a valid level"},
        {"Ann\r\n2\r\nComputer\r\n3\r\n5\r\n-1\r\n", "'-1' is not a valid level"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        WriteText(dir.filePath("broken.kvs"), c.text);
        try {
            TSavedGame::Load(dir.filePath("broken.kvs"));
            ADD_FAILURE() << "loaded " << c.text.toStdString();
        } catch (const EGameError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text.toStdString();
        }
    }
}

TEST(TSavedGame, LinesEndAtCarriageReturnLineFeedOrBoth) {
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TSavedGame::SplitLines(c.text), c.lines) << c.text.toStdString();

    // A file written with bare line feeds by hand still loads.
    EXPECT_EQ(TSavedGame::ParseText("Ann\n2\nComputer\n3\n5\n0").computerLevel, 5);
}

TEST(TSavedGame, NamesWithLineBreaksCannotShiftTheLines) {
    const QString text = TSavedGame::BuildText({"Ann\r\n7", 2, 0}, {"Comp\nuter", 3, 5}, 1);
    const TSavedMatch match = TSavedGame::ParseText(text);
    EXPECT_EQ(match.humanName, "Ann  7");
    EXPECT_EQ(match.humanWins, 2);
    EXPECT_EQ(match.computerName, "Comp uter");
    EXPECT_EQ(match.levelSetting, 1);
}

TEST(TSavedGame, MissingFileLoadsNothingAndNonAsciiNamesSurvive) {
    QTemporaryDir dir;
    EXPECT_FALSE(TSavedGame::Load(dir.filePath("none.kvs")));

    TSavedGame::Save(dir.filePath("u.kvs"), {QString::fromUtf8("Jörg Ørsted"), 1, 0}, {"Computer", 0, 1}, 0);
    const auto match = TSavedGame::Load(dir.filePath("u.kvs"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->humanName, QString::fromUtf8("Jörg Ørsted"));
}
