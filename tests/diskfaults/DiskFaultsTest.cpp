// Faults on disk: a folder that cannot be written, a full disk, a settings file that is not one, a
// messages file that is binary or huge. Each gives a message, keeps what was there, and lets the
// game go on. The tests run as root, where permission bits do not stop a write, so the faults are
// made with a file where a folder must be and with small tmpfs mounts of the test's own (read-only
// or full); where mounting is not allowed those cases are skipped and say so.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include "app/TGameSettings.h"
#include "app/TNPXRegistry.h"
#include "app/TSavedGame.h"
#include "network/TChatPhrases.h"
#include "platform/GameError.h"
#include "platform/PackagePassword.h"
#include "presentation/TPackageStore.h"
#include "support/TestPackage.h"

using namespace karvel;

namespace {

// A failed write gives -1 and a full disk may give a short count, so comparing with the size turns
// both into false. The parent folder is not made here; callers make it first.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The marker keeps a file that is missing or cannot be opened apart from an empty one, so a
// comparison with the expected bytes fails instead of passing by accident.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every file under a folder with its contents, to show that nothing changed.
std::map<QString, QByteArray> Snapshot(const QString& dir) {
    std::map<QString, QByteArray> files;
    // Hidden files are listed too, so a leftover dot file counts as a change. Subfolders are not
    // entered. The map is keyed by bare name, which makes two snapshots comparable whatever order
    // the folder lists them in.
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
        files[info.fileName()] = ReadFile(info.absoluteFilePath());
    return files;
}

// A tmpfs of our own, made read-only or left small, unmounted again at the end.
class Tmpfs {
public:
    // A mount needs an existing folder, so the path is made first. A refused mount does not throw:
    // mounted_ stays false and the system's reason is kept for the skip message.
    Tmpfs(const QString& path, const char* size) : path_(path) {
        QDir().mkpath(path_);
        // For size "64k" this gives "size=64k,mode=0700".
        const QByteArray options = QByteArray("size=") + size + ",mode=0700";
        mounted_ = ::mount("tmpfs", path_.toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0;
        if (!mounted_) error_ = QString::fromLocal8Bit(strerror(errno));
    }
    ~Tmpfs() {
        // MNT_DETACH takes the mount out of the tree at once even if something still holds a file
        // open in it; a plain unmount would fail as busy and leave the mount behind.
        if (mounted_) ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    QString Error() const { return error_; }
    bool MakeReadOnly() {
        // A remount changes only the flags of the mount already there, so source, type and options
        // may be null and the files in it stay readable. The kernel refuses it while a file there
        // is open for writing, so the test's files must be written and closed before.
        return ::mount(nullptr, path_.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QString path_;
    bool mounted_ = false;
    QString error_;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, which must be the
// test body itself. Checks placed before it have already run and still count.
#define MOUNT_OR_SKIP(fs)                                                       \
    if (!(fs).Mounted())                                                        \
    GTEST_SKIP() << "cannot mount a tmpfs here (" << (fs).Error().toStdString() \
                 << "): the case needs a file system of its own"

// Each test gets a fresh fixture and so its own folder. The fixture outlives the locals of the
// test body, so a Tmpfs mounted under temp is gone before QTemporaryDir removes the tree.
struct DiskFaults : ::testing::Test {
    QTemporaryDir temp;
    QString Path(const QString& name) const { return temp.path() + QLatin1Char('/') + name; }
};

// ---- packages

TEST_F(DiskFaults, ASkinThatCannotBeUnpackedIntoItsFolderKeepsTheOldOne) {
    const QString package = Path(QStringLiteral("new.ksk"));
    ASSERT_TRUE(WriteFile(package, test::TestPackage({{"skin.cfg", "new skin"}, {"a.bmp", QByteArray(300, 'a')}})));

    // A file where the package folder's parent must be: nothing can be made there.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("cache")), "a file"));
    // No old.ksk exists on disk; it is only the name the store starts with, and it must still be
    // the current one after the failed change.
    TPackageStore blocked(Path(QStringLiteral("cache/temp")), QStringLiteral("old.ksk"), {});
    TPackageResult result = blocked.ChangeSkin(package);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("cannot create the folder"))) << result.reason.toStdString();
    EXPECT_EQ(blocked.SkinFileName(), QStringLiteral("old.ksk"));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("cache"))), QByteArray("a file"));

    // The package folder on a read-only file system.
    Tmpfs fs(Path(QStringLiteral("ro")), "1m");
    MOUNT_OR_SKIP(fs);
    const QString folder = Path(QStringLiteral("ro/temp"));
    // The old skin has to be in place before the remount, as nothing can be added to the folder
    // afterwards.
    QDir().mkpath(folder);
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/skin.cfg"), "old skin"));
    ASSERT_TRUE(fs.MakeReadOnly());
    TPackageStore store(folder, QStringLiteral("old.ksk"), {});
    result = store.ChangeSkin(package);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(store.SkinFileName(), QStringLiteral("old.ksk"));
    EXPECT_EQ(Snapshot(folder), (std::map<QString, QByteArray>{{QStringLiteral("skin.cfg"), "old skin"}}));
}

TEST_F(DiskFaults, AFullDiskWhileUnpackingKeepsTheOldPackages) {
    // The 64k are 65536 bytes, while each big package holds a file of 200 * 1024 = 204800 bytes,
    // so unpacking must run out of room. The packages themselves lie outside this mount and are
    // written whole.
    Tmpfs fs(Path(QStringLiteral("small")), "64k");
    MOUNT_OR_SKIP(fs);
    const QString folder = Path(QStringLiteral("small/temp"));
    QDir().mkpath(folder);
    // The old skin and the old sound, whose cues have the names every sound package uses.
    const std::map<QString, QByteArray> old{{QStringLiteral("skin.cfg"), "old skin"},
                                            {QStringLiteral("shot.wav"), "old shot"},
                                            {QStringLiteral("hit.wav"), "old hit"}};
    for (const auto& [name, bytes] : old) ASSERT_TRUE(WriteFile(folder + QLatin1Char('/') + name, bytes));
    const QString skin = Path(QStringLiteral("big.ksk"));
    const QString sound = Path(QStringLiteral("big.snd"));
    ASSERT_TRUE(WriteFile(skin, test::TestPackage({{"skin.cfg", "new skin"}, {"a.bmp", QByteArray(200 * 1024, 'x')}})));
    ASSERT_TRUE(
        WriteFile(sound, test::TestPackage({{"shot.wav", "new shot"}, {"hit.wav", QByteArray(200 * 1024, 'y')}})));

    std::map<QString, QString> stored;
    TPackageStore store(folder, QStringLiteral("old.ksk"), QStringLiteral("old.snd"));
    // The map stands in for the settings, so the test can see whether the store recorded a new
    // name. It is declared before the store because the lambda holds it by reference.
    store.SetSettingWriter([&](const QString& name, const QString& text) { stored[name] = text; });

    const TPackageResult skinResult = store.ChangeSkin(skin);
    EXPECT_FALSE(skinResult.ok);
    EXPECT_TRUE(skinResult.reason.contains(QStringLiteral("cannot write"))) << skinResult.reason.toStdString();
    EXPECT_EQ(store.SkinFileName(), QStringLiteral("old.ksk"));
    // The package's small skin.cfg would fit in the room left; only a.bmp is too big. Comparing
    // all contents therefore also catches a skin.cfg replaced before the failure.
    EXPECT_EQ(Snapshot(folder), old);

    const TPackageResult soundResult = store.SetSoundPackage(sound, true);
    EXPECT_FALSE(soundResult.ok);
    EXPECT_TRUE(soundResult.reason.contains(QStringLiteral("cannot write"))) << soundResult.reason.toStdString();
    // Asking with count matters: stored[...] would insert an empty entry and change what is being
    // checked.
    EXPECT_EQ(stored.count(QStringLiteral("SoundsFilename")), 0u);
    EXPECT_EQ(Snapshot(folder), old);
    // Nothing was left beside the folder either.
    EXPECT_EQ(QDir(Path(QStringLiteral("small"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("temp")});

    // With room again the same package goes in.
    const QString smallSound = Path(QStringLiteral("small.snd"));
    ASSERT_TRUE(WriteFile(smallSound, test::TestPackage({{"shot.wav", "new shot"}})));
    // The same store is used after two failed changes, so this also shows that they gave their
    // disk space back and left the store able to work.
    EXPECT_TRUE(store.SetSoundPackage(smallSound, true).ok);
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/shot.wav")), QByteArray("new shot"));
    EXPECT_EQ(stored[QStringLiteral("SoundsFilename")], smallSound);
}

// ---- settings

TEST_F(DiskFaults, ASettingsFileThatIsNoIniFileIsKeptAndTheDefaultsApply) {
    TNPXRegistry registry(QStringLiteral("DiskFaultsNotIni"));
    // The settings file lies where the registry puts it, not under temp, and WriteFile does not
    // make folders.
    QDir().mkpath(QFileInfo(registry.FileName()).absolutePath());
    QByteArray binary;
    // As 37 is odd, the steps run through all 256 byte values before repeating (0, 37, 74, ...
    // 222, 3), so the 4096 bytes hold each value 16 times, zero bytes and line ends included.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) % 256);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"binary", binary}, {"text without keys", "just some words\nand more of them\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(registry.FileName(), c.bytes));
        TGameSettings settings(registry, QString(), QString());
        settings.ReadSettings();
        EXPECT_EQ(settings.PlayerName(), QStringLiteral("Noname"));
        EXPECT_EQ(settings.Level(), 0);
        EXPECT_TRUE(registry.Problem().contains(QStringLiteral("is not a settings file")))
            << registry.Problem().toStdString();
        // SetLevel gives no result to check here; the byte comparison below shows that neither it
        // nor the direct write touched the file.
        settings.SetLevel(3);
        EXPECT_FALSE(registry.WriteValue(QStringLiteral("Level"), QStringLiteral("4")));
        EXPECT_EQ(ReadFile(registry.FileName()), c.bytes);
    }
    // Once the player has put a good file there, it is read and written again.
    ASSERT_TRUE(WriteFile(registry.FileName(), "[General]\nPlayerName=Ann\n"));
    // The registry is the one that complained in the loop, so it must drop the complaint once the
    // file is good, before any other call is made on it.
    EXPECT_TRUE(registry.Problem().isEmpty());
    EXPECT_TRUE(registry.WriteValue(QStringLiteral("Level"), QStringLiteral("4")));
    EXPECT_EQ(registry.ReadValue(QStringLiteral("PlayerName")), QStringLiteral("Ann"));
}

TEST_F(DiskFaults, ASettingsFileThatCannotBeReadOrWrittenLeavesTheGameOnItsDefaults) {
    // A folder where the file must be: it can be neither read nor written.
    TNPXRegistry blocked(QStringLiteral("DiskFaultsFolder"));
    // Passing the file's own name to mkpath makes a folder of that name, which stops even root
    // from opening it as a file.
    QDir().mkpath(blocked.FileName());
    TGameSettings settings(blocked, QString(), QString());
    settings.ReadSettings();
    EXPECT_EQ(settings.PlayerName(), QStringLiteral("Noname"));
    EXPECT_FALSE(blocked.WriteValue(QStringLiteral("Level"), QStringLiteral("2")));
    EXPECT_TRUE(blocked.Problem().contains(QStringLiteral("cannot be read"))) << blocked.Problem().toStdString();
    EXPECT_TRUE(QFileInfo(blocked.FileName()).isDir());

    // The settings folder on a read-only file system: what is there still reads.
    TNPXRegistry registry(QStringLiteral("DiskFaultsReadOnly"));
    const QString folder = QFileInfo(registry.FileName()).absolutePath();
    // Mounting over the settings folder hides what it held until the unmount, so the registry
    // starts here with an empty folder.
    Tmpfs fs(folder, "64k");
    MOUNT_OR_SKIP(fs);
    ASSERT_TRUE(registry.WriteValue(QStringLiteral("PlayerName"), QStringLiteral("Ann")));
    ASSERT_TRUE(fs.MakeReadOnly());
    const QByteArray stored = ReadFile(registry.FileName());
    EXPECT_FALSE(registry.WriteValue(QStringLiteral("PlayerName"), QStringLiteral("Bob")));
    EXPECT_TRUE(registry.Problem().contains(QStringLiteral("cannot be written"))) << registry.Problem().toStdString();
    EXPECT_EQ(ReadFile(registry.FileName()), stored);
}

TEST_F(DiskFaults, ASettingsWriteOnAFullDiskKeepsTheOldFile) {
    TNPXRegistry registry(QStringLiteral("DiskFaultsFull"));
    const QString folder = QFileInfo(registry.FileName()).absolutePath();
    Tmpfs fs(folder, "32k");
    MOUNT_OR_SKIP(fs);
    ASSERT_TRUE(registry.WriteValue(QStringLiteral("PlayerName"), QStringLiteral("Ann")));
    const QByteArray stored = ReadFile(registry.FileName());
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Unbuffered writes reach the file system at once, so the loop ends when the disk is full
    // rather than when a buffer is flushed. At 4096 bytes a round, 32k takes at most eight. The
    // filler must stay in place for the write below to fail.
    while (filler.write(QByteArray(4096, 'f')) > 0) {}
    // With 4096-byte pages, 5000 characters cannot fit in the unused rest of the page the old file
    // already occupies.
    EXPECT_FALSE(registry.WriteValue(QStringLiteral("Level"), QString(5000, QLatin1Char('7'))));
    EXPECT_EQ(ReadFile(registry.FileName()), stored);
}

// ---- saved games

TEST_F(DiskFaults, ASaveThatCannotBeWrittenRaisesAndKeepsTheOldSave) {
    const TKVPlayer::SaveInfo human{QStringLiteral("Ann"), 3, 0}, computer{QStringLiteral("Computer"), 2, 4};
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("save")), "a file where the save folder must be"));
    EXPECT_THROW(TSavedGame::Save(Path(QStringLiteral("save/match.kvs")), human, computer, 0), EGameError);

    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "read-only");
        const QString folder = Path(full ? QStringLiteral("full") : QStringLiteral("ro"));
        // Declared inside the loop, the mount is undone at the end of each round.
        Tmpfs fs(folder, "32k");
        MOUNT_OR_SKIP(fs);
        const QString file = folder + QStringLiteral("/match.kvs");
        TSavedGame::Save(file, human, computer, 5);
        if (full) {
            // Fill what is left of the disk.
            QFile filler(folder + QStringLiteral("/filler"));
            // Leaving the block closes the filler but does not delete it, so the disk is still
            // full when the second save is tried.
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (filler.write(QByteArray(4096, 'f')) > 0) {}
        } else {
            ASSERT_TRUE(fs.MakeReadOnly());
        }
        try {
            // Name and level differ from the first save, so the load below can tell them apart:
            // "Ann" and 5 mean the old file, "Bob" and 1 the new one.
            TSavedGame::Save(file, {QStringLiteral("Bob"), 9, 0}, computer, 1);
            ADD_FAILURE() << "the save reported success";
        } catch (const EGameError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file ") + file))
                << e.Message().toStdString();
        }
        const std::optional<TSavedMatch> kept = TSavedGame::Load(file);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->humanName, QStringLiteral("Ann"));
        EXPECT_EQ(kept->levelSetting, 5);
    }
}

// ---- saved chat messages

TEST_F(DiskFaults, AMessagesFileThatIsBinaryOrHugeIsShownInPartAndNeverRewritten) {
    QByteArray binary = "hello\r\n";
    // The 2000 bytes include every byte value, so line ends and control characters fall in the
    // middle too. The plain "hello" line before them must come through whole.
    for (int i = 0; i < 2000; ++i) binary += static_cast<char>((i * 91) % 256);
    binary += "\r\nsee you\r\n";
    QByteArray huge;
    // No line is longer than 16 bytes ("message 100000" and its line end), so 8 MiB hold at least
    // 524288 messages.
    for (int i = 0; huge.size() < 8 * 1024 * 1024; ++i) huge += "message " + QByteArray::number(i) + "\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
        const char* firstMessage;
    } cases[] = {{"binary", binary, "hello"}, {"huge", huge, "message 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Path(QStringLiteral("messages.txt"));
        ASSERT_TRUE(WriteFile(file, c.bytes));
        TChatPhrases phrases(file);
        phrases.Load();
        EXPECT_LE(phrases.Messages().size(), TChatPhrases::MaxMessages);
        for (const QString& message : phrases.Messages()) {
            EXPECT_LE(message.size(), TChatPhrases::MaxLength);
            for (const QChar ch : message) EXPECT_GE(ch.unicode(), 0x20u) << message.toStdString();
        }
        EXPECT_TRUE(phrases.Messages().contains(QLatin1String(c.firstMessage)));
        EXPECT_FALSE(phrases.Problem().isEmpty());
        // The list shows only a part: writing it back would lose the rest.
        const QStringList shown = phrases.Messages();
        EXPECT_THROW(phrases.Add(QStringLiteral("new one")), EGameError);
        // The message removed is one the list does hold, so the exception cannot come from an
        // unknown text.
        EXPECT_THROW(phrases.Remove(shown.first()), EGameError);
        EXPECT_EQ(phrases.Messages(), shown);
        EXPECT_EQ(ReadFile(file), c.bytes);
    }
}

TEST_F(DiskFaults, AMessagesFileThatCannotBeWrittenKeepsTheListAsItIs) {
    Tmpfs fs(Path(QStringLiteral("ro")), "64k");
    MOUNT_OR_SKIP(fs);
    const QString file = Path(QStringLiteral("ro/messages.txt"));
    ASSERT_TRUE(WriteFile(file, "hello\r\nsee you\r\n"));
    ASSERT_TRUE(fs.MakeReadOnly());
    TChatPhrases phrases(file);
    phrases.Load();
    // Loading only reads, so a read-only folder is no problem yet; it shows at the first change.
    EXPECT_TRUE(phrases.Problem().isEmpty());
    const QStringList before{QStringLiteral("hello"), QStringLiteral("see you")};
    ASSERT_EQ(phrases.Messages(), before);
    try {
        phrases.Add(QStringLiteral("new one"));
        ADD_FAILURE() << "the change reported success";
    } catch (const EGameError& e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    EXPECT_THROW(phrases.Remove(QStringLiteral("hello")), EGameError);
    // Both changes must leave the list in memory as it was, or it would differ from the file that
    // could not be rewritten.
    EXPECT_EQ(phrases.Messages(), before);
    EXPECT_EQ(ReadFile(file), QByteArray("hello\r\nsee you\r\n"));
}

}  // namespace
