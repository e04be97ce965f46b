/*
 * Checks TNPXRegistry as a store of named texts backed by an INI file in the user's configuration
 * folder. Most checks write and read through the class; two also open the file itself. Each
 * registry is built inside a test body, after the fixture has pointed the configuration folder at
 * a temporary one.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "SettingsTestSupport.h"
#include "app/TNPXRegistry.h"

using namespace karvel;
using Registry = karvel::test::FreshUser;

TEST_F(Registry, LivesInTheUsersConfigurationFolder) {
    TNPXRegistry registry;
    EXPECT_EQ(registry.FileName(), home.path() + QStringLiteral("/config/npx/Karvel.ini"));
    EXPECT_TRUE(registry.WriteValue("Level", "3"));
    EXPECT_TRUE(QFileInfo(registry.FileName()).isFile());
}

TEST_F(Registry, ValueNamesIgnoreCaseAndOneValueIsKept) {
    TNPXRegistry registry;
    registry.WriteValue("IsInternet", "1");
    EXPECT_EQ(registry.ReadValue("isInternet"), QStringLiteral("1"));
    EXPECT_EQ(registry.ReadValue("ISINTERNET"), QStringLiteral("1"));

    registry.WriteValue("isinternet", "0");
    EXPECT_EQ(registry.ReadValue("IsInternet"), QStringLiteral("0"));
    // Reading by name could not reveal a second entry, so the file's own text is counted.
    QFile file(registry.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toLower().count("isinternet"), 1);
}

TEST_F(Registry, AbsentAndEmptyReadAlikeAndOddTextComesBackAsWritten) {
    TNPXRegistry registry;
    EXPECT_EQ(registry.ReadValue("PlayerName"), QString());
    registry.WriteValue("PlayerName", "");
    EXPECT_EQ(registry.ReadValue("PlayerName"), QString());
    // Commas, backslashes, brackets, equals signs and outer blanks have meaning in INI text and
    // must survive the round trip.
    for (const char* text : {"a, b", "C:\\games\\x.ksk", "=[x]=", "  spaced  ", "Ünï"}) {
        registry.WriteValue("Proxy port", QString::fromUtf8(text));
        EXPECT_EQ(registry.ReadValue("proxy PORT"), QString::fromUtf8(text));
    }
}

TEST_F(Registry, StoresOfOtherWindowsSeeEachOthersWritesAtOnce) {
    TNPXRegistry main;
    TNPXRegistry dialog;
    dialog.WriteValue("Use proxy", "1");
    EXPECT_EQ(main.ReadValue("Use proxy"), QStringLiteral("1"));
}

TEST_F(Registry, AHandEditedListReadsAsItsText) {
    TNPXRegistry registry;
    // Nothing has been written yet, so the folder has to be made before the file can be opened.
    QDir().mkpath(QFileInfo(registry.FileName()).absolutePath());
    QFile file(registry.FileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Qt's INI format takes an unquoted comma as a list separator; the reader must join the parts
    // again.
    file.write("[General]\nProxy=proxy.example,8080\n");
    file.close();
    EXPECT_EQ(registry.ReadValue("Proxy"), QStringLiteral("proxy.example,8080"));
}
