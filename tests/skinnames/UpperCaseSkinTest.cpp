/*
 * Copies the built standard skin into a temporary folder with its file names in capitals, then
 * runs the command-line tools on the copy as separate processes. The fixture makes a fresh copy
 * before each test and counts the names that really changed. One test plays the same seeded games
 * from both folders and compares the JSON results and the screenshots; the other runs the skin
 * check on the copy. Where the skin or a tool has not been built, the tests are skipped.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A skin made where file names ignore case: the standard skin with every file name in capitals and
// the names inside its files left as they are must play and draw exactly as the original does.

namespace {

QString Bin(const char* tool) { return QStringLiteral(KARVEL_BUILD_DIR "/bin/") + QLatin1String(tool); }
QString StandardSkin() { return QStringLiteral(KARVEL_BUILD_DIR "/assets/standard-skin"); }

// The exit code stays -1 unless the program ended by itself, so a comparison with 0 also catches a
// crash, a timeout and a failed start.
struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

ToolRun Start(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    // This is false after two minutes, but also at once when the program could not be started.
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process to go, so that QProcess is not destroyed while it still
        // runs.
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

class UpperCaseSkin : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests can rely on
    // a complete copy.
    void SetUp() override {
        if (!QFileInfo(StandardSkin() + "/skin.cfg").isFile()) GTEST_SKIP() << "standard skin not built";
        if (!QFileInfo::exists(Bin("karvel-sim"))) GTEST_SKIP() << "karvel-sim not built";
        ASSERT_TRUE(temp_.isValid());
        const QDir source(StandardSkin());
        ASSERT_TRUE(QDir(temp_.path()).mkdir("SKIN"));
        for (const QString& name : source.entryList(QDir::Files)) {
            // Where file names are case-sensitive, a.bmp and A.bmp would both become A.BMP; this
            // stops before one could stand in for the other.
            ASSERT_FALSE(QFileInfo::exists(Upper(name.toUpper()))) << "two names in one case: " << name.toStdString();
            ASSERT_TRUE(QFile::copy(source.filePath(name), Upper(name.toUpper()))) << name.toStdString();
            if (name != name.toUpper()) ++renamed_;
        }
        // The loop above lists plain files only, so a subfolder would be missing from the copy
        // without notice.
        ASSERT_TRUE(source.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "only files are copied";
    }
    QString Upper(const QString& name = QString()) const { return temp_.filePath("SKIN") + "/" + name; }
    QString Shot(const char* name) const { return temp_.filePath(QLatin1String(name)); }

    QTemporaryDir temp_;
    int renamed_ = 0;
};

// Output that is not a JSON object gives an empty object, and two of those are equal. The test
// therefore also checks the number of finished games.
QJsonObject Results(const ToolRun& run) {
    QJsonObject json = QJsonDocument::fromJson(run.out.trimmed()).object();
    json.remove("games_per_second");  // wall time, not the games
    return json;
}

}  // namespace

TEST_F(UpperCaseSkin, PlaysAndDrawsAsTheOriginalFolder) {
    ASSERT_GT(renamed_, 100);  // the copy really differs in case
    for (const char* gameType : {"Standard", "Classic"}) {
        SCOPED_TRACE(gameType);
        // Both runs get the same seed, levels and game type, which leaves the folder and the
        // screenshot path as the only differences.
        auto play = [&](const QString& skin, const QString& shot) {
            return Start(Bin("karvel-sim"),
                         {"--skin", skin, "--gametype", gameType, "--games", "3", "--seed", "17", "--left-level", "2",
                          "--right-level", "6", "--json", "--screenshot", shot});
        };
        const ToolRun original = play(StandardSkin(), Shot("original.png"));
        const ToolRun upper = play(Upper(), Shot("upper.png"));
        ASSERT_EQ(original.exitCode, 0) << original.err.toStdString();
        ASSERT_EQ(upper.exitCode, 0) << upper.err.toStdString();
        const QJsonObject games = Results(upper);
        EXPECT_EQ(games.value("finished").toInt(), 3);
        EXPECT_EQ(games.value("violations").toInt(), 0);
        EXPECT_EQ(games, Results(original));

        const QImage a(Shot("original.png")), b(Shot("upper.png"));
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b) << "the end-of-game screenshots differ";
        // A field drawn without its sheets would still match itself: the screenshot must show more
        // than one colour.
        bool varied = false;
        // Compares every seventh pixel of every seventh row with the top left corner and stops at
        // the first that differs.
        for (int y = 0; y < a.height() && !varied; y += 7)
            for (int x = 0; x < a.width() && !varied; x += 7) varied = a.pixel(x, y) != a.pixel(0, 0);
        EXPECT_TRUE(varied);
        // Removed so that the next game type cannot pass on a screenshot left over from this one.
        QFile::remove(Shot("original.png"));
        QFile::remove(Shot("upper.png"));
    }
}

TEST_F(UpperCaseSkin, PassesTheSkinCheckWithNotesOnly) {
    if (!QFileInfo::exists(Bin("karvel-pack"))) GTEST_SKIP() << "karvel-pack not built";
    const ToolRun check = Start(Bin("karvel-pack"), {"check", Upper()});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("only without regard to case")) << check.out.toStdString();
}
