// The game's own program ended by a signal (a desktop logout, a closing terminal, Ctrl+C) while its
// setup dialog waits: it ends as its Exit does, leaving no unpacked file and no socket behind, and
// its settings stored.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace karvel {
namespace {

// A home of its own for one run of the program.
struct ProgramHome {
    QTemporaryDir root;
    QString Path(const QString& sub) const { return root.path() + sub; }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("/config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Path(QStringLiteral("/cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("/data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("/runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KARVEL_DATA_DIR"));
        return env;
    }
    QString PackageFolder() const { return Path(QStringLiteral("/cache/npx/Karvel/temp")); }
    QString SettingsFile() const { return Path(QStringLiteral("/config/npx/Karvel.ini")); }
    QStringList RuntimeEntries() const {
        return QDir(Path(QStringLiteral("/runtime"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
};

TEST(QuitSignals, EndTheGameAsItsExitDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ProgramHome home;
        ASSERT_TRUE(home.root.isValid());
        QDir().mkpath(home.Path(QStringLiteral("/runtime")));
        QFile::setPermissions(home.Path(QStringLiteral("/runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess game;
        game.setProcessEnvironment(home.Environment());
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game.start(QStringLiteral(KARVEL_BUILD_DIR "/bin/karvel"), {});
        ASSERT_TRUE(game.waitForStarted(10000));
        // Up and waiting in its setup dialog: the packages unpacked, the socket listening.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QFileInfo::exists(home.PackageFolder() + "/skin.cfg") && !home.RuntimeEntries().isEmpty(); },
            20000));
        QTest::qWait(300);  // the first tick of the game timer opens the setup dialog
        ASSERT_FALSE(QDir(home.PackageFolder()).isEmpty());
        ::kill(static_cast<pid_t>(game.processId()), signal);
        ASSERT_TRUE(game.waitForFinished(20000));
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(game.exitCode(), 0);

        const QStringList left =
            QDir(home.PackageFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        EXPECT_TRUE(home.RuntimeEntries().filter(QRegularExpression(QStringLiteral("^Karvel-\\d+$"))).isEmpty())
            << home.RuntimeEntries().join(' ').toStdString();
        const QSettings settings(home.SettingsFile(), QSettings::IniFormat);
        EXPECT_TRUE(settings.contains(QStringLiteral("MainWindowLeft"))) << "the window's place is stored";
    }
}

}  // namespace
}  // namespace karvel
