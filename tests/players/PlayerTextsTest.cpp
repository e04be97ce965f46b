#include <gtest/gtest.h>

#include "PlayerTestBed.h"

namespace karvel::test {
namespace {

TEST(PlayerTexts, ScoreTextPadsSingleDigitOwnWins) {
    PlayerTestBed bed(SmallFleet());
    struct Case {
        int own, theirs;
        const char* text;
    } cases[] = {{3, 2, " 3:2"}, {12, 7, "12:7"}, {10, 2, "10:2"}, {0, 0, " 0:0"}, {9, 15, " 9:15"}};
    for (const Case& c : cases) {
        // A loaded game sets both scores as they are.
        bed.human.NewGame(nullptr, &bed.computer, QStringLiteral("Ann"), c.own, false, 0, true);
        bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Computer"), c.theirs, false, 1, true);
        EXPECT_EQ(bed.human.ScoreText(), QString::fromLatin1(c.text));
    }
}

TEST(PlayerTexts, PercentRoundsHalvesToTheEvenNeighbour) {
    PlayerTestBed bed(SmallFleet());
    struct Case {
        int remaining, total, percent;
    } cases[] = {{7, 20, 35},   {1, 8, 12}, {3, 8, 38}, {5, 8, 62},  {1, 3, 33}, {2, 3, 67},
                 {20, 20, 100}, {0, 20, 0}, {0, 0, 0},  {1, 200, 0}, {3, 200, 2}};
    for (const Case& c : cases) {
        bed.human.SetCounts(c.remaining, c.total);
        EXPECT_EQ(bed.human.Percent(), c.percent) << c.remaining << " of " << c.total;
    }
}

TEST(PlayerTexts, TheStatusLineCarriesNameStageAndLevel) {
    PlayerTestBed bed(SmallFleet());
    bed.NewGame(false, 5);
    bed.BeginPlacement();
    EXPECT_EQ(bed.host.leftName, QStringLiteral("Ann"));
    EXPECT_EQ(bed.host.leftStage, QStringLiteral("Set ships"));
    EXPECT_EQ(bed.host.rightName, QStringLiteral("Computer"));
    EXPECT_EQ(bed.host.rightLevel, QStringLiteral("5"));
    bed.human.FinishGame();
    EXPECT_EQ(bed.host.leftStage, QStringLiteral("Game over"));
}

TEST(NewGameRules, LevelFollowsTheSettingAndAutoClimbsAfterLosses) {
    struct Case {
        int level;
        bool lost;
        int setting;
        int expected;
    } cases[] = {
        {0, false, 0, 1},   // the first Auto game
        {3, false, 0, 3},   // Auto after a win stays
        {3, true, 0, 4},    // Auto after a loss climbs
        {7, true, 0, 7},    // never above 7
        {3, true, 5, 5},    // a fixed level is used as it is
        {6, false, -1, 1},  // Auto restarts at level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << (c.lost ? " lost " : " won ") << c.setting);
        PlayerTestBed bed(SmallFleet());
        bed.computer.SetLevel(c.level);
        bed.computer.SetLostLastGame(c.lost);
        bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Computer"), 0, false, c.setting, false);
        EXPECT_EQ(bed.computer.Level(), c.expected);
        EXPECT_FALSE(c.setting == 0 && bed.computer.LostLastGame());
    }
}

TEST(NewGameRules, ANewOpponentNameStartsANewMatchAndClock) {
    PlayerTestBed bed(SmallFleet());
    bed.human.NewGame(nullptr, &bed.computer, QStringLiteral("Ann"), 3, false, 0, true);
    bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Computer"), 2, false, 1, true);
    bed.Advance(90 * 1000);
    EXPECT_NEAR(bed.human.ElapsedTime() * 86400.0, 90.0, 1e-6);

    // Same name: score and clock go on.
    bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Computer"), 0, false, 1, false);
    EXPECT_EQ(bed.human.Wins(), 3);
    EXPECT_EQ(bed.computer.Wins(), 2);
    EXPECT_NEAR(bed.computer.ElapsedTime() * 86400.0, 90.0, 1e-6);

    // Another name: both scores and this player's clock start again.
    bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Bob"), 0, false, 1, false);
    EXPECT_EQ(bed.human.Wins(), 0);
    EXPECT_EQ(bed.computer.Wins(), 0);
    EXPECT_EQ(bed.computer.ElapsedTime(), 0.0);
    EXPECT_EQ(bed.computer.Name(), QStringLiteral("Bob"));
}

TEST(NewGameRules, AnEmptyNameBecomesNonameAndTheClockNeverWraps) {
    PlayerTestBed bed(SmallFleet());
    bed.human.NewGame(nullptr, &bed.computer, QString(), 0, false, 0, false);
    EXPECT_EQ(bed.human.Name(), QStringLiteral("Noname"));
    bed.Advance(25LL * 3600 * 1000);  // past midnight and beyond a day
    EXPECT_NEAR(bed.human.ElapsedTime(), 25.0 / 24.0, 1e-9);
}

// Saved right after the computer lost at level 1, the file says 2; loading it at once plays at 2,
// not at 3, whatever this run's last game was.
TEST(NewGameRules, AResumedMatchPlaysAtTheSavedLevel) {
    for (const bool lostBeforeLoading : {true, false}) {
        SCOPED_TRACE(lostBeforeLoading ? "the computer lost just before" : "the computer won just before");
        PlayerTestBed bed(SmallFleet());
        bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Computer"), 0, false, 0, false);
        ASSERT_EQ(bed.computer.Level(), 1);
        bed.computer.SetLostLastGame(true);
        const int saved = bed.computer.GetSaveInfo().level;
        EXPECT_EQ(saved, 2);
        bed.computer.SetLostLastGame(lostBeforeLoading);
        // As loading does: the saved level first, then the new game under Auto.
        bed.computer.SetLevel(saved);
        bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Computer"), 0, false, 0, true);
        EXPECT_EQ(bed.computer.Level(), 2);
        EXPECT_FALSE(bed.computer.LostLastGame());
        // The match goes on by the rule: a loss at 2 climbs to 3.
        bed.computer.SetLostLastGame(true);
        bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Computer"), 0, false, 0, false);
        EXPECT_EQ(bed.computer.Level(), 3);
    }
}

TEST(NewGameRules, SaveInfoGivesTheLevelOfTheNextAutoGame) {
    PlayerTestBed bed(SmallFleet());
    struct Case {
        int level;
        bool lost;
        int saved;
    } cases[] = {{3, true, 4}, {3, false, 3}, {7, true, 7}};
    for (const Case& c : cases) {
        bed.computer.NewGame(nullptr, &bed.human, QStringLiteral("Computer"), 0, false, c.level, false);
        bed.computer.SetLostLastGame(c.lost);
        EXPECT_EQ(bed.computer.GetSaveInfo().level, c.saved);
        EXPECT_EQ(bed.computer.GetSaveInfo().name, QStringLiteral("Computer"));
    }
}

}  // namespace
}  // namespace karvel::test
