/*
 * Drives TPackageStore through switching skins, unpacking at startup, previews, sound packages and
 * deletion by mask, using real archives built on the spot. The fixture supplies a populated
 * package folder, helpers that pack a tree into an archive, and a map that records the settings
 * the store writes. Tests then compare folder listings, file contents and the store's current
 * names. A skin replaces the package folder as a whole, whereas a sound package is laid over it,
 * and most assertions rest on that difference.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "PackageBuilder.h"
#include "SkinTestFiles.h"
#include "platform/PackagePassword.h"
#include "presentation/TPackageStore.h"

using namespace karvel;
using karvel::test::EntriesUnder;
using karvel::test::ReadFile;
using karvel::test::WriteFile;

namespace {

const QString kPassword = QString::fromLatin1(kDefaultPackagePassword);

using Tree = std::map<QString, QByteArray>;

// A package folder deep enough that "../../x" from beside it still lands inside the test's folder,
// holding the skin unpacked before (with a sub-folder, as skins may have) and a sound cue.
struct PackageFolders : ::testing::Test {
    QTemporaryDir temp;
    QString root;
    QString packageDir;
    // The store's setting writer fills this map, so a test can clear it and see exactly what the
    // next call stores.
    std::map<QString, QString> stored;  // settings written through the store

    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        root = temp.path();
        packageDir = root + QStringLiteral("/a/b/temp");
        WriteFile(packageDir + "/skin.cfg", "old skin");
        WriteFile(packageDir + "/frames/ship.bmp", "old frames");
        WriteFile(packageDir + "/seted.wav", "old cue");
    }

    // Writes the tree to sources/name, packs that folder into packages/name and returns the
    // archive's path. The source folder is not emptied first, so use a different name for each
    // package within a test, or members of the earlier one are packed too.
    QString Package(const QString& name, const Tree& tree, const QString& password = kPassword) {
        const QString source = root + QStringLiteral("/sources/") + name;
        for (const auto& [member, bytes] : tree) WriteFile(source + QLatin1Char('/') + member, bytes);
        const QString out = root + QStringLiteral("/packages/") + name;
        QDir().mkpath(root + QStringLiteral("/packages"));
        pack::Rar5ArchiveWriter::Options options;
        options.kdfCount = 10;  // quick; the count plays no part here
        pack::PackageBuilder(source, out, password, options).Build();
        return out;
    }
    // Leaves out seted.wav and frames/, which the old folder has, so leftovers of the old skin
    // would show up in a listing. The sub-folder checks that nested members are unpacked.
    QString GoodSkin() {
        return Package("new.ksk",
                       {{"skin.cfg", "new skin"}, {"gtypes.cfg", "Standard=standard.cfg"}, {"pics/sea.bmp", "sea"}});
    }

    // The writer captures the fixture, so a store must not outlive its test. No password source is
    // set here; packages made with kPassword open all the same.
    TPackageStore Store(const QString& skin = {}, const QString& sound = {}) {
        TPackageStore store(packageDir, skin, sound);
        store.SetSettingWriter([this](const QString& name, const QString& text) { stored[name] = text; });
        return store;
    }
};

}  // namespace

TEST_F(PackageFolders, ANewSkinReplacesThePackageFolderAndBecomesCurrent) {
    const QString skin = GoodSkin();
    TPackageStore store = Store(QStringLiteral("/old.ksk"));
    const TPackageResult result = store.ChangeSkin(skin);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_TRUE(result.reason.isEmpty());
    // The full listing matters: frames/ship.bmp and seted.wav from the old folder must be gone,
    // not merged with the new skin.
    EXPECT_EQ(EntriesUnder(packageDir), QStringList({"gtypes.cfg", "pics/", "pics/sea.bmp", "skin.cfg"}));
    EXPECT_EQ(ReadFile(packageDir + "/skin.cfg"), QByteArray("new skin"));
    EXPECT_EQ(store.SkinFileName(), skin);
    // No staging or old folder is left beside it.
    EXPECT_EQ(QDir(root + "/a/b").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"temp"});
}

TEST_F(PackageFolders, ASkinThatFailsLeavesTheWorkingFolderAndWritesNothingOutside) {
    WriteFile(root + "/packages/notrar.ksk", QByteArray(4096, 'x'));
    struct Case {
        const char* what;
        QString archive;
        const char* reasonHolds;
    };
    // The archives are packed while this array is initialised. Each row fails for a different
    // reason, and the text in its last field must appear in the reported reason.
    const Case cases[] = {
        {"not a RAR archive", root + "/packages/notrar.ksk", "notrar.ksk"},
        {"another password", Package("other.ksk", {{"skin.cfg", "x"}}, QStringLiteral("otherpassword")), "other.ksk"},
        {"no skin.cfg inside", Package("noskin.ksk", {{"gtypes.cfg", "x"}}), "skin.cfg"},
        {"a member that climbs out", QStringLiteral(KARVEL_SHARED_DIR "/fixtures/rar/traversal.ksk"),
         "../../escaped/evil.cfg"},
        {"no such file", root + "/packages/gone.ksk", "gone.ksk"},
    };
    // Taken after the cases are built, so that their sources and packages belong to the expected
    // state and only changes made by the store can differ.
    const QStringList before = EntriesUnder(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPackageStore store = Store(QStringLiteral("/current.ksk"));
        const TPackageResult result = store.ChangeSkin(c.archive);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.reason.contains(QLatin1String(c.reasonHolds))) << result.reason.toStdString();
        EXPECT_EQ(store.SkinFileName(), QStringLiteral("/current.ksk"));
        // Compares the whole test folder and not just the package folder, so a file dropped one or
        // two levels up, or a forgotten staging folder, is noticed too.
        EXPECT_EQ(EntriesUnder(root), before);
        EXPECT_EQ(ReadFile(packageDir + "/skin.cfg"), QByteArray("old skin"));
        const QString message = TPackageStore::SkinFailureMessage(c.archive, result.reason);
        EXPECT_TRUE(message.contains(QFileInfo(c.archive).fileName()));
    }
}

TEST_F(PackageFolders, AStoredSkinThatCannotBeUnpackedFallsBackToTheDefaultOnce) {
    const QString standard = GoodSkin();
    TPackageStore store = Store(root + QStringLiteral("/packages/vanished.ksk"));
    // The stored skin cannot be unpacked, so the default is tried. The result then describes the
    // default's unpacking, which is why ok and fellBack are both true and the notice names the
    // package that failed.
    const TStartupSkinResult startup = store.UnpackStartupSkin(standard);
    EXPECT_TRUE(startup.result.ok);
    EXPECT_TRUE(startup.fellBack);
    EXPECT_TRUE(startup.notice.contains(QStringLiteral("vanished.ksk")));
    EXPECT_EQ(store.SkinFileName(), standard);
    EXPECT_EQ(ReadFile(packageDir + "/skin.cfg"), QByteArray("new skin"));

    // The default has become the current skin, so the second start unpacks it directly and has
    // nothing to report.
    const TStartupSkinResult again = store.UnpackStartupSkin(standard);
    EXPECT_TRUE(again.result.ok);
    EXPECT_FALSE(again.fellBack);
    EXPECT_TRUE(again.notice.isEmpty());
}

TEST_F(PackageFolders, ThePasswordComesFromItsSource) {
    const QString skin = Package("own.ksk", {{"skin.cfg", "own"}}, QStringLiteral("s3cret"));
    TPackageStore store = Store();
    // The package was packed with its own password, so the default one cannot open it.
    EXPECT_FALSE(store.ChangeSkin(skin).ok);
    // The same store opens the package once the source is set, so the password is not fixed when
    // the store is built.
    store.SetPasswordSource([] { return QStringLiteral("s3cret"); });
    EXPECT_TRUE(store.ChangeSkin(skin).ok);
    EXPECT_EQ(ReadFile(packageDir + "/skin.cfg"), QByteArray("own"));
}

TEST_F(PackageFolders, PreviewUnpackingTakesOnlyThePreviewMembersInAnyCase) {
    const QString skin = Package("preview.ksk", {{"skin.cfg", "s"}, {"ABOUTKSK.JPG", "jpeg"}, {"verksk.cfg", "v"}});
    const QString sound = Package("preview.snd", {{"seted.wav", "w"}, {"aboutsnd.jpg", "jpeg"}, {"versnd.cfg", "v"}});
    TPackageStore store = Store();
    const QString preview = root + QStringLiteral("/preview");
    // Matching ignores case, but the file keeps the spelling it has in the archive. The skin.cfg
    // in the package is passed over.
    ASSERT_TRUE(store.ExtractPackage(peSkinInfo, preview, skin).ok);
    EXPECT_EQ(EntriesUnder(preview), QStringList({"ABOUTKSK.JPG", "verksk.cfg"}));
    // The preview folder is not emptied between calls: the skin's two files remain beside the
    // sound's.
    ASSERT_TRUE(store.ExtractPackage(peSoundInfo, preview, sound).ok);
    EXPECT_EQ(EntriesUnder(preview), QStringList({"ABOUTKSK.JPG", "aboutsnd.jpg", "verksk.cfg", "versnd.cfg"}));
    // Previewing must leave the package folder in use untouched.
    EXPECT_EQ(ReadFile(packageDir + "/skin.cfg"), QByteArray("old skin"));
}

TEST_F(PackageFolders, ASoundPackageIsUnpackedOverTheFolderAndStoredOnlyWhenItCameOut) {
    const QString sounds = Package("new.snd", {{"seted.wav", "new cue"}, {"hit.wav", "hit"}});
    TPackageStore store = Store(QString(), QStringLiteral("/old.snd"));

    ASSERT_TRUE(store.SetSoundPackage(sounds, false).ok);
    EXPECT_EQ(ReadFile(packageDir + "/seted.wav"), QByteArray("new cue"));
    EXPECT_EQ(ReadFile(packageDir + "/skin.cfg"), QByteArray("old skin"));  // nothing emptied
    EXPECT_EQ(store.SoundFileName(), sounds);
    EXPECT_FALSE(store.SoundEnabled());
    EXPECT_EQ(stored, (std::map<QString, QString>{{"SoundsFilename", sounds}, {"SoundEnabled", "0"}}));

    // The same package again unpacks nothing; only the switch is stored.
    stored.clear();
    // Removing a member is the probe: if the package were unpacked again, hit.wav would come back.
    QFile::remove(packageDir + "/hit.wav");
    EXPECT_TRUE(store.SetSoundPackage(sounds, true).ok);
    EXPECT_FALSE(QFileInfo::exists(packageDir + "/hit.wav"));
    EXPECT_EQ(stored, (std::map<QString, QString>{{"SoundEnabled", "1"}}));

    // A package that does not open is not stored.
    stored.clear();
    WriteFile(root + "/packages/broken.snd", "not an archive");
    EXPECT_FALSE(store.SetSoundPackage(root + "/packages/broken.snd", true).ok);
    // The on/off switch is stored even though the unpacking failed; the package name is not.
    EXPECT_EQ(stored, (std::map<QString, QString>{{"SoundEnabled", "1"}}));

    // A file that does not exist is not switched to at all.
    EXPECT_TRUE(store.SetSoundPackage(root + "/packages/none.snd", true).ok);
    // The failed package remains the current name in memory, and the missing file does not change
    // it.
    EXPECT_EQ(store.SoundFileName(), root + "/packages/broken.snd");
}

TEST_F(PackageFolders, DeleteFilesByMaskTakesPlainVisibleFilesOnly) {
    WriteFile(packageDir + "/noext", "x");
    WriteFile(packageDir + "/.hidden", "x");
    WriteFile(packageDir + "/Notes.TXT", "x");
    // The mask ignores case, so "*.txt" takes Notes.TXT.
    EXPECT_TRUE(TPackageStore::DeleteFilesByMask(packageDir + "/*.txt"));
    EXPECT_FALSE(QFileInfo::exists(packageDir + "/Notes.TXT"));
    EXPECT_TRUE(QFileInfo::exists(packageDir + "/noext"));

    // As in DOS masks, "*.*" also matches names without a dot, so noext goes as well. Hidden files
    // and sub-folders with their contents stay.
    EXPECT_TRUE(TPackageStore::DeleteFilesByMask(packageDir + "/*.*"));
    EXPECT_EQ(EntriesUnder(packageDir), QStringList({".hidden", "frames/", "frames/ship.bmp"}));
    // A folder that does not exist counts as success, since there is nothing to delete.
    EXPECT_TRUE(TPackageStore::DeleteFilesByMask(root + "/missing/*.*"));
}
