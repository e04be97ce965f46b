#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSkin.h"

namespace karvel::test {
namespace {

struct SimRun {
    int exitCode = -1;
    QByteArray out, err;
};

QString SimPath() { return QStringLiteral(KARVEL_BUILD_DIR) + QStringLiteral("/bin/karvel-sim"); }
QString FixtureSkin() { return QStringLiteral(KARVEL_TEST_FIXTURES) + QStringLiteral("/skin"); }

SimRun RunSim(const QStringList& arguments) {
    QProcess process;
    process.start(SimPath(), arguments);
    SimRun run;
    if (!process.waitForFinished(120000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QJsonObject ParseJson(const QByteArray& out) {
    const QByteArray line = out.trimmed();
    EXPECT_EQ(line.count('\n'), 0) << "one line expected: " << line.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
}

class SimTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(SimPath())) GTEST_SKIP() << "karvel-sim is not built";
        if (!QDir(FixtureSkin()).exists()) GTEST_SKIP() << "no fixture skin";
    }
};

TEST_F(SimTool, PlaysWholeGamesWithoutBreakingARule) {
    for (const char* gameType : {"Standard", "Classic"}) {
        SCOPED_TRACE(gameType);
        const SimRun run = RunSim({"--skin", FixtureSkin(), "--gametype", gameType, "--games", "12", "--seed", "3",
                                   "--left-level", "2", "--right-level", "6", "--json"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject json = ParseJson(run.out);
        EXPECT_EQ(json.value("games").toInt(), 12);
        EXPECT_EQ(json.value("finished").toInt(), 12);
        EXPECT_EQ(json.value("violations").toInt(), 0);
        EXPECT_EQ(json.value("left_wins").toInt() + json.value("right_wins").toInt(), 12);
        EXPECT_GT(json.value("avg_moves").toDouble(), 20.0);
        EXPECT_GT(json.value("avg_shots_winner").toDouble(), 10.0);
        EXPECT_GT(json.value("virtual_seconds_per_game").toDouble(), 5.0);
        EXPECT_GT(json.value("games_per_second").toDouble(), 0.0);
    }
}

TEST_F(SimTool, TheSameSeedGivesTheSameGamesWithOrWithoutDrawing) {
    const QStringList base = {"--skin",       FixtureSkin(), "--games",       "8", "--seed", "21",
                              "--left-level", "1",           "--right-level", "7", "--json"};
    auto stripped = [](const QByteArray& out) {
        QJsonObject json = QJsonDocument::fromJson(out.trimmed()).object();
        json.remove("games_per_second");
        return json;
    };
    const SimRun first = RunSim(base);
    const SimRun second = RunSim(base);
    const SimRun headless = RunSim(base + QStringList{"--no-draw"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_FALSE(stripped(first.out).isEmpty());
    EXPECT_EQ(stripped(first.out), stripped(second.out));
    EXPECT_EQ(stripped(first.out), stripped(headless.out));
    const SimRun other = RunSim(
        {"--skin", FixtureSkin(), "--games", "8", "--seed", "22", "--left-level", "1", "--right-level", "7", "--json"});
    EXPECT_NE(stripped(first.out), stripped(other.out));
}

TEST_F(SimTool, BadArgumentsPrintTheUsageAndExitWith2) {
    const QString skin = FixtureSkin();
    const QStringList cases[] = {
        {},
        {"--skin", skin, "--games", "0", "--seed", "1", "--left-level", "1", "--right-level", "1"},
        {"--skin", skin, "--games", "3", "--seed", "-1", "--left-level", "1", "--right-level", "1"},
        {"--skin", skin, "--games", "3", "--seed", "1", "--left-level", "8", "--right-level", "1"},
        {"--skin", skin, "--games", "3", "--seed", "1", "--left-level", "1"},
        {"--skin", skin, "--games", "3", "--seed", "1", "--left-level", "1", "--right-level", "1", "--fast"},
        {"--skin", skin, "--gametype", "Blitz", "--games", "3", "--seed", "1", "--left-level", "1", "--right-level",
         "1"},
        {"--skin", skin + "/none", "--games", "3", "--seed", "1", "--left-level", "1", "--right-level", "1"},
        {"--skin", skin, "--games", "3", "--seed", "1", "--left-level", "1", "--right-level"},
        {"--skin", skin, "--games", "3", "--seed", "1", "--left-level", "1", "--right-level", "1", "--no-draw",
         "--screenshot", "x.png"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const SimRun run = RunSim(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("Usage: karvel-sim")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(SimTool, ScreenshotShowsTheDrawnFieldAsTheLastGameEnded) {
    QTemporaryDir dir;
    const QString png = dir.filePath("field.png");
    const SimRun run = RunSim({"--skin", FixtureSkin(), "--games", "1", "--seed", "4", "--left-level", "3",
                               "--right-level", "5", "--screenshot", png});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(21 * 8, 10 * 8));  // the fixture's field: 21 x 10 cells of 8 pixels
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 3) << "cells, wrecks and splash marks";

    const SimRun unwritable = RunSim({"--skin", FixtureSkin(), "--games", "1", "--seed", "4", "--left-level", "3",
                                      "--right-level", "5", "--screenshot", dir.filePath("no/such/folder/x.png")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains("Cannot write the screenshot")) << unwritable.err.toStdString();
}

TEST_F(SimTool, AGameThatCannotStartCountsAsBrokenAndExitsWith1) {
    QTemporaryDir dir;
    // The right side cannot place six ten-cell ships on ten rows that must not touch.
    WriteTestSkin(dir.path() + "/", {{"long", 0, "0,1,2,3,4,5,6,7,8,9", 10, true, 1, 6}});
    const SimRun run = RunSim({"--skin", dir.path(), "--games", "1", "--seed", "1", "--left-level", "1",
                               "--right-level", "1", "--json", "--no-draw"});
    EXPECT_EQ(run.exitCode, 1);
    const QJsonObject json = ParseJson(run.out);
    EXPECT_EQ(json.value("finished").toInt(), 0);
    EXPECT_EQ(json.value("violations").toInt(), 1);
}

}  // namespace
}  // namespace karvel::test
