/*
 * Pins down where the program keeps its per-user files and its data folder, by setting environment
 * variables and comparing the paths that come back. The variables belong to the whole process, so
 * each test sets or clears the ones it depends on before it asks for a path.
 */
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/TAppPaths.h"

using namespace karvel;

TEST(TAppPaths, PerUserFoldersAreMadePrivateUnderTheXdgRoots) {
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());

    // These initialisers already make the calls, so the XDG variables must be set above. The test
    // creates none of the folders itself; asking for the path has to do it.
    const struct {
        QString path;
        QString expected;
    } folders[] = {{TAppPaths::TempDir(), home.path() + "/cache/npx/Karvel/temp/"},
                   {TAppPaths::PreviewDir(), home.path() + "/cache/npx/Karvel/preview/"},
                   {TAppPaths::SaveDir(), home.path() + "/data/npx/Karvel/save/"}};
    for (const auto& f : folders) {
        EXPECT_EQ(f.path, f.expected);
        const QFileInfo info(f.path);
        ASSERT_TRUE(info.isDir()) << f.path.toStdString();
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The mask drops the separate flags Qt has for the current user, leaving owner, group and
        // others to equal mode 0700.
        EXPECT_EQ(info.permissions() & (owner | others), owner) << f.path.toStdString();
    }
    EXPECT_EQ(TAppPaths::MessagesFile(), home.path() + "/data/npx/Karvel/messages.txt");
    EXPECT_EQ(TAppPaths::SettingsFile(), home.path() + "/config/npx/Karvel.ini");
}

TEST(TAppPaths, DataFolderSitsBesideTheProgramsOrWhereTheEnvironmentSays) {
    // The shell that runs the tests may have this variable set, which would hide the default.
    qunsetenv("KARVEL_DATA_DIR");
    EXPECT_EQ(TAppPaths::DataDir(), QStringLiteral(KARVEL_BUILD_DIR "/share/karvel/"));
    EXPECT_EQ(TAppPaths::DefaultSkinPackage(), QStringLiteral(KARVEL_BUILD_DIR "/share/karvel/Skins/standard.ksk"));
    // The value has no closing slash, but the path returned must have one.
    qputenv("KARVEL_DATA_DIR", "/opt/karvel-data");
    EXPECT_EQ(TAppPaths::DataDir(), QStringLiteral("/opt/karvel-data/"));
    qunsetenv("KARVEL_DATA_DIR");
}
