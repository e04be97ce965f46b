/*
 * Exercises the conversion between the text kept in a TNPXRegistry and the typed values
 * TGameSettings hands out. Tests put raw text into the registry, call ReadSettings and compare
 * getters, or call setters and StoreSetup and then look at the raw text. The fixture's one
 * registry lies in a temporary home and can serve several settings objects in a test. ReadSettings
 * has to run before Level and the other loaded values reflect the store, while PackagePassword is
 * checked without it.
 */
#include <QFile>
#include <map>

#include "SettingsTestSupport.h"
#include "app/TGameSettings.h"
#include "app/TNPXRegistry.h"
#include "platform/PackagePassword.h"

using namespace karvel;

namespace {

struct GameSettings : karvel::test::FreshUser {
    TNPXRegistry registry;
    // Nothing here creates the two default packages; they are compared as plain paths.
    QString defaultSkin = QStringLiteral("/data/Skins/standard.ksk");
    QString defaultSound = QStringLiteral("/data/Sounds/standard.snd");

    // Each call builds a new object over the same registry, so a second object sees what the first
    // one stored.
    TGameSettings Settings() { return TGameSettings(registry, defaultSkin, defaultSound); }
    // Opening for writing creates an empty file, which is enough because a stored package path is
    // tested for existence here, not for content.
    QString Existing(const QString& name) {
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
};

}  // namespace

// The same defaults are the fallbacks in the bad-number rows of the next test, so a changed
// default has to be changed in both.
TEST_F(GameSettings, AFreshUserStartsWithTheDefaults) {
    TGameSettings settings = Settings();
    settings.ReadSettings();
    EXPECT_EQ(settings.Level(), 0);
    EXPECT_TRUE(settings.CheckAround());
    EXPECT_EQ(settings.SkinFileName(), defaultSkin);
    EXPECT_EQ(settings.SoundFileName(), defaultSound);
    EXPECT_EQ(settings.SoundEnabled(), 1);
    EXPECT_EQ(settings.TrayMode(), 1);
    EXPECT_EQ(settings.PlayerName(), QStringLiteral("Noname"));
    EXPECT_EQ(settings.GameType(), 0);
    EXPECT_EQ(settings.IPAddress(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(settings.AvailableForInternet(), 0);
    EXPECT_EQ(settings.IsMaster(), 1);
    EXPECT_EQ(settings.IsInternet(), 0);
    EXPECT_EQ(settings.ReadRightPlayerType(), 1);
    EXPECT_EQ(settings.PackagePassword(), QString::fromLatin1(kDefaultPackagePassword));
}

TEST_F(GameSettings, StoredValuesAreReadAndBadNumbersFallBackToTheirDefaults) {
    struct Case {
        const char* name;
        const char* stored;
        int expected;
    };
    // Text that is not wholly a decimal number gives the default: "$5", a trailing blank, or
    // 99999999999, which exceeds a 32-bit int. Level keeps its sign, so -2 stays -2, while
    // GameType behaves as an unsigned byte: 256 wraps to 0 and -1 to 255.
    const Case cases[] = {
        {"Level", "5", 5},
        {"Level", "abc", 0},
        {"Level", "$5", 0},
        {"Level", "5 ", 0},
        {"Level", "99999999999", 0},
        {"Level", "-2", -2},
        {"SoundEnabled", "0", 0},
        {"SoundEnabled", "257", 1},
        {"SoundEnabled", "on", 1},
        {"TrayMode", "0", 0},
        {"TrayMode", "x", 1},
        {"GameType", "1", 1},
        {"GameType", "256", 0},
        {"GameType", "-1", 255},
        {"IsMaster", "0", 0},
        {"IsMaster", "", 1},
        {"AvailableForInternet", "1", 1},
        {"IsInternet", "1", 1},
        {"isinternet", "1", 1},
        {"IsInternet", "1.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.stored);
        // A new object for each row keeps a value loaded by an earlier row from passing for a
        // default.
        TGameSettings settings = Settings();
        registry.WriteValue(QString::fromLatin1(c.name), QString::fromLatin1(c.stored));
        settings.ReadSettings();
        // Keys are in lower case so that the rows "IsInternet" and "isinternet" reach the same
        // getter. A row with a name not listed here makes at() throw.
        const std::map<QString, int> read{
            {"level", settings.Level()},           {"soundenabled", settings.SoundEnabled()},
            {"traymode", settings.TrayMode()},     {"gametype", settings.GameType()},
            {"ismaster", settings.IsMaster()},     {"availableforinternet", settings.AvailableForInternet()},
            {"isinternet", settings.IsInternet()},
        };
        EXPECT_EQ(read.at(QString::fromLatin1(c.name).toLower()), c.expected);
        // The registry outlives the row, so the value is blanked again; empty text reads like an
        // absent value.
        registry.WriteValue(QString::fromLatin1(c.name), QString());
    }
}

TEST_F(GameSettings, CheckAroundKeepsItsStateWhenNothingUsableIsStored) {
    TGameSettings settings = Settings();
    settings.SetCheckAround(false);
    settings.ReadSettings();
    EXPECT_FALSE(settings.CheckAround());
    // A fresh user gets true, so false after these texts shows that the former state was kept and
    // no default was put in.
    for (const char* stored : {"", "maybe"}) {
        registry.WriteValue("CheckAround", stored);
        settings.ReadSettings();
        EXPECT_FALSE(settings.CheckAround()) << stored;
    }
    // A number other than 0 counts as true, and ReadCheckAround returns it without another
    // ReadSettings.
    registry.WriteValue("CheckAround", "2");
    EXPECT_TRUE(settings.ReadCheckAround());
}

TEST_F(GameSettings, AStoredPackageThatNoLongerExistsIsIgnoredAndLeftStored) {
    const QString skin = Existing("mine.ksk");
    const QString gone = home.filePath("gone.snd");
    registry.WriteValue("SkinFilename", skin);
    registry.WriteValue("SoundsFilename", gone);
    TGameSettings settings = Settings();
    settings.ReadSettings();
    EXPECT_EQ(settings.SkinFileName(), skin);
    // Each package is judged by itself: the missing sound falls back while the skin beside it is
    // still taken.
    EXPECT_EQ(settings.SoundFileName(), defaultSound);
    EXPECT_EQ(registry.ReadValue("SoundsFilename"), gone);
}

TEST_F(GameSettings, StoreSetupKeepsAnEmptyNameAndTheLanAddressOfAnInternetGame) {
    TGameSettings settings = Settings();
    settings.StoreSetup("  Ann  ", 2, 0, 1, "192.168.1.9", 0, 1);
    EXPECT_EQ(registry.ReadValue("PlayerName"), QStringLiteral("Ann"));
    EXPECT_EQ(registry.ReadValue("IPAddress"), QStringLiteral("192.168.1.9"));
    EXPECT_EQ(registry.ReadValue("RightPlayerType"), QStringLiteral("2"));
    EXPECT_EQ(registry.ReadValue("GameType"), QStringLiteral("1"));

    // A name made of blanks trims to nothing, so the earlier name stays both in the object and in
    // the store.
    settings.StoreSetup("   ", 2, 1, 0, "", 1, 0);
    EXPECT_EQ(settings.PlayerName(), QStringLiteral("Ann"));
    EXPECT_EQ(registry.ReadValue("PlayerName"), QStringLiteral("Ann"));
    EXPECT_EQ(registry.ReadValue("IPAddress"), QStringLiteral("192.168.1.9"));
    EXPECT_EQ(registry.ReadValue("IsInternet"), QStringLiteral("1"));
    EXPECT_EQ(registry.ReadValue("AvailableForInternet"), QStringLiteral("1"));
    EXPECT_EQ(registry.ReadValue("IsMaster"), QStringLiteral("0"));

    // A second object can know these values only through the registry, which shows they were
    // really stored.
    TGameSettings next = Settings();
    next.ReadSettings();
    EXPECT_EQ(next.IsInternet(), 1);  // read back under "isInternet"
    EXPECT_EQ(next.IPAddress(), QStringLiteral("192.168.1.9"));
    EXPECT_EQ(next.ReadRightPlayerType(), 2);
}

TEST_F(GameSettings, WritersStoreAsDecimalText) {
    TGameSettings settings = Settings();
    // Setters write through at once, with no separate save call; booleans become "1" or "0".
    settings.SetLevel(7);
    settings.SetTrayMode(false);
    settings.SetSoundEnabled(true);
    settings.SetCheckAround(true);
    EXPECT_EQ(registry.ReadValue("Level"), QStringLiteral("7"));
    EXPECT_EQ(registry.ReadValue("TrayMode"), QStringLiteral("0"));
    EXPECT_EQ(registry.ReadValue("SoundEnabled"), QStringLiteral("1"));
    EXPECT_EQ(registry.ReadValue("CheckAround"), QStringLiteral("1"));
}

TEST_F(GameSettings, ThePackagePasswordIsASetting) {
    registry.WriteValue("PackagePassword", "elsewhere");
    EXPECT_EQ(Settings().PackagePassword(), QStringLiteral("elsewhere"));
}
