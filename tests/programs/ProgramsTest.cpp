/*
 * Runs the built programs as separate processes and checks their exit codes and texts for version,
 * help and refused arguments. RunProgram takes the display variables out of the child's
 * environment, which shows that a program answers before it needs a display. The last test calls
 * TCommandLine directly, without a process, to check what is decided before the application object
 * exists and what after it.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "KarvelVersion.h"
#include "app/TCommandLine.h"

namespace karvel::test {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

// Runs a built program with no display in reach, as on a terminal or in a package build.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, bool offscreen = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value inherited from the test run could let a program start
    // without a display and hide that it wanted one. The offscreen value is therefore set after
    // this loop.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    if (offscreen) environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KARVEL_BUILD_DIR "/") + program, arguments);
    ProgramRun run;
    // A program that hangs is killed after 30 seconds, and the second wait lets it end before the
    // QProcess is destroyed. The run keeps its exit code of -1, which fails the caller's check.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

const char* const kPrograms[] = {"bin/karvel", "bin/karvel-pack", "bin/karvel-sim", "bin/karvel-matchmaker"};

TEST(Programs, VersionAndHelpPrintAndExitWithoutADisplay) {
    for (const char* path : kPrograms) {
        const QString program = QString::fromLatin1(path);
        // The last part of the path: "bin/karvel-pack" gives "karvel-pack", the name the program
        // must print.
        const QString name = program.section(QLatin1Char('/'), -1);
        SCOPED_TRACE(path);
        for (const char* option : {"--version", "-v"}) {
            const ProgramRun run = RunProgram(program, {QString::fromLatin1(option)});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            // The whole output is compared, line end included, so any extra line fails.
            EXPECT_EQ(run.out.toStdString(), (name + QStringLiteral(" " KARVEL_VERSION "\n")).toStdString());
        }
        for (const char* option : {"--help", "-h"}) {
            const ProgramRun run = RunProgram(program, {QString::fromLatin1(option)});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: ") + name)) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains(QLatin1String("--version"))) << run.out.toStdString();
        }
    }
}

TEST(Programs, TheGameRefusesWhatItDoesNotKnowBeforeItStarts) {
    // In the second case Qt's own option and its value are not complained about; the word left
    // over is.
    const struct {
        QStringList arguments;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "karvel: Unknown option 'bogus'."},
        {{"-platform", "offscreen", "stray"}, "karvel: Unexpected argument 'stray'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The offscreen platform lets the game get past creating its application, so that a
        // refusal comes from the arguments and not from the absent display.
        const ProgramRun run = RunProgram(QStringLiteral("bin/karvel"), c.arguments, true);
        EXPECT_EQ(run.exitCode, TCommandLine::kExitUsage);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.error))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST(CommandLine, QtsOwnOptionsAreLeftToTheApplication) {
    using R = TCommandLine::TRequest;
    const struct {
        QStringList arguments;
        R before;
    } cases[] = {
        {{"karvel"}, R::Play},
        // Qt's single-dash words are not bundles of letters: -reverse holds a v, -stylesheet an h.
        {{"karvel", "-reverse", "-stylesheet", "x.qss"}, R::Play},
        {{"karvel", "-platform", "offscreen", "--version"}, R::Version},
        {{"karvel", "--bogus", "--help"}, R::Help},
    };
    // This first pass does not refuse the unknown --bogus: a request for help beside it still
    // wins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(TCommandLine::BeforeApplication(c.arguments).request, c.before);
    }
    EXPECT_EQ(TCommandLine::AfterApplication({"karvel"}).request, R::Play);
    // The usage line names the program without the folder it was called from.
    EXPECT_TRUE(
        TCommandLine::BeforeApplication({"/usr/bin/karvel", "--help"}).text.startsWith("Usage: karvel [options]"));
}

}  // namespace
}  // namespace karvel::test
