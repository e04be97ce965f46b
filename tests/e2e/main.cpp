// The whole game runs in a home of its own: settings, the package folder and the single-instance
// socket of the player's real session are never touched. The folders must be set before the
// application exists, since Qt reads them once.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    const auto use = [&](const char* variable, const QString& sub) {
        const QString path = home.path() + sub;
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(variable, path.toLocal8Bit());
    };
    use("HOME", QString());
    use("XDG_CONFIG_HOME", QStringLiteral("/config"));
    use("XDG_CACHE_HOME", QStringLiteral("/cache"));
    use("XDG_DATA_HOME", QStringLiteral("/data"));
    use("XDG_RUNTIME_DIR", QStringLiteral("/runtime"));
    qunsetenv("KARVEL_DATA_DIR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvel"));
    QApplication::setOrganizationName(QStringLiteral("npx"));
    // As in the game: closing the window ends a test's game, not the application.
    QApplication::setQuitOnLastWindowClosed(false);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
