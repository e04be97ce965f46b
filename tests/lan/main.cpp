// Each copy keeps its settings in a home of its own: the player's real settings are never touched.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    for (const auto& [variable, sub] : {std::pair{"HOME", ""}, std::pair{"XDG_CONFIG_HOME", "/config"},
                                        std::pair{"XDG_CACHE_HOME", "/cache"}, std::pair{"XDG_DATA_HOME", "/data"}}) {
        const QString path = home.path() + QLatin1String(sub);
        QDir().mkpath(path);
        qputenv(variable, path.toLocal8Bit());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvel"));
    QApplication::setOrganizationName(QStringLiteral("npx"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
