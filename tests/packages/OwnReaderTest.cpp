// The game's own reader of stored RAR 5 members against the vendor's library: on our packages and on
// the vendor's fixtures it takes, both give the same files and the same outcome; everything else it
// leaves to the library.
#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "PackagesTestSupport.h"
#include "Rar5ArchiveWriter.h"
#include "platform/PackagePassword.h"
#include "platform/Rar5StoredDirectory.h"
#include "platform/TRarArchive.h"

using namespace karvel;
using karvel::test::FilesUnder;
using karvel::test::ReadAll;
using karvel::test::VendorFixture;
using karvel::test::WriteAll;

namespace {

const QString kPassword = QString::fromLatin1(kDefaultPackagePassword);

// The bytes depend only on position and seed, so a package and the expected contents can be made
// independently and still agree. For i = 7 and seed 1 the sum is 917 + 17 + 1 = 935, which the
// mask cuts to 167.
QByteArray Pattern(int count, int seed) {
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 17 + i / 7) & 0xFF);
    return bytes;
}

// Built once and shared by Package() and the expectations. The 600001 bytes of mainform.bmp span
// three read chunks and leave one byte over after 37500 blocks of 16, so the last block is mostly
// padding. Names must stay unique, since they are the map's keys.
const std::map<QString, QByteArray>& Tree() {
    // Past one read chunk (256 KiB), block-aligned, one byte, empty, in a sub-folder.
    static const std::map<QString, QByteArray> tree{
        {QStringLiteral("skin.cfg"), QByteArray("main_width=640\n")},
        {QStringLiteral("mainform.bmp"), Pattern(600001, 1)},
        {QStringLiteral("aligned.bin"), Pattern(64, 2)},
        {QStringLiteral("one.bin"), QByteArray("x")},
        {QStringLiteral("empty.cfg"), QByteArray()},
        {QStringLiteral("cursors/attack.ani"), Pattern(5000, 3)},
    };
    return tree;
}

// Builds the whole archive in memory. Finish() has to come before the bytes are returned, as it
// completes the archive; the tests that damage a package change the copy they get back.
QByteArray Package(bool tweaked, int kdfCount = 2, const QString& password = kPassword) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pack::Rar5ArchiveWriter::Options options;
    options.kdfCount = kdfCount;
    options.tweakedChecksums = tweaked;
    pack::Rar5ArchiveWriter writer(buffer, password, options);
    for (const auto& [name, data] : Tree()) writer.AddFile(name, data, 1700000000, 0100640);
    writer.Finish();
    return bytes;
}

// The offset of a member's first data byte, found through the reader's own directory.
std::int64_t DataOffsetOf(const QByteArray& archive, const QString& member) {
    // Going through the directory keeps the damage tests independent of header sizes. A name that
    // is not found gives -1, so callers must ask for a member of Tree().
    const Rar5StoredDirectory directory = Rar5StoredDirectory::FromBytes(archive);
    for (const Rar5StoredMember& m : directory.Members())
        if (m.name == member) return m.dataOffset;
    return -1;
}

// What one extraction shows from outside: the verdict, the members reported, and what is really on
// disk. Two of these are compared field by field, so a difference in any one of them fails the
// test.
struct Outcome {
    bool ok = false;
    TRarResult result = TRarResult::Ok;
    QStringList extracted;
    std::map<QString, QByteArray> files;
    std::map<QString, QFile::Permissions> modes;
};

// Each call has a new TRarArchive and an empty target folder, so no run sees what another left
// behind. The files are read into memory because the folder is deleted on return. They are
// collected after a failure too, so whatever a failed run leaves on disk is compared as well. An
// empty selection unpacks everything.
Outcome Extract(const QString& archive, bool ownReader, const QString& password = kPassword,
                const QStringList& selection = {}) {
    QTemporaryDir out;
    TRarArchive rar;
    rar.SetArchiveName(archive);
    rar.SetTargetDir(out.path());
    rar.SetFilesToExtract(selection);
    rar.SetOwnReader(ownReader);
    rar.SetOnReqPassword([password](const QString&) { return password; });
    Outcome outcome;
    outcome.ok = rar.Extract();
    outcome.result = rar.Result();
    outcome.extracted = rar.ExtractedMembers();
    for (const QString& name : FilesUnder(out.path())) {
        outcome.files[name] = ReadAll(out.filePath(name));
        outcome.modes[name] = QFileInfo(out.filePath(name)).permissions();
    }
    return outcome;
}

struct OwnReader : ::testing::Test {
    QTemporaryDir temp;
    // The check is an EXPECT because gtest's ASSERT macros can only be used in functions that
    // return void. Tests reuse file names, so a later call replaces the earlier archive.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = temp.filePath(name);
        EXPECT_TRUE(WriteAll(path, bytes));
        return path;
    }
    void ExpectSameAsLibrary(const QString& archive, const QString& password = kPassword,
                             const QStringList& selection = {}) {
        // An archive the own reader cannot take goes to the library even when the own reader is
        // asked for. Without this check the library would be compared with itself and the test
        // would pass without testing anything. The assertion leaves only this helper, not the
        // calling test.
        ASSERT_TRUE(Rar5StoredDirectory::Read(archive).Usable())
            << Rar5StoredDirectory::Read(archive).Reason().toStdString();
        const Outcome ours = Extract(archive, true, password, selection);
        const Outcome library = Extract(archive, false, password, selection);
        EXPECT_EQ(ours.ok, library.ok);
        EXPECT_EQ(ours.result, library.result);
        EXPECT_EQ(ours.extracted, library.extracted);
        EXPECT_EQ(ours.files, library.files);
        EXPECT_EQ(ours.modes, library.modes);
    }
};

}  // namespace

TEST_F(OwnReader, UnpacksOurPackagesAsTheLibraryDoes) {
    for (const bool tweaked : {true, false}) {
        SCOPED_TRACE(tweaked ? "tweaked checksums" : "plain checksums");
        const QString archive = Write(QStringLiteral("pack.ksk"), Package(tweaked));
        const Outcome ours = Extract(archive, true);
        ASSERT_TRUE(ours.ok);
        // The contents are compared with the source data as well, since agreement with the library
        // alone would not show that either is right.
        for (const auto& [name, data] : Tree()) EXPECT_EQ(ours.files.at(name), data) << name.toStdString();
        ExpectSameAsLibrary(archive);
        // SKIN.CFG is stored as skin.cfg, so both readers must treat letter case in a selection
        // alike.
        ExpectSameAsLibrary(archive, kPassword, {QStringLiteral("SKIN.CFG"), QStringLiteral("cursors/attack.ani")});
    }
}

TEST_F(OwnReader, FailsAsTheLibraryDoes) {
    QByteArray flipped = Package(true);
    // Byte 300000 lies in the second 256 KiB chunk, so the damage is met after the first chunk has
    // been read. In CBC one changed cipher bit garbles its whole 16-byte block and also flips a
    // bit in the next.
    flipped[static_cast<qsizetype>(DataOffsetOf(flipped, QStringLiteral("mainform.bmp")) + 300000)] ^= 0x01;
    QByteArray flippedPlain = Package(false);
    // one.bin holds a single byte, so its only cipher block is also its last.
    flippedPlain[static_cast<qsizetype>(DataOffsetOf(flippedPlain, QStringLiteral("one.bin")))] ^= 0x40;
    struct Case {
        const char* what;
        QByteArray archive;
        QString password;
        QStringList selection;
        TRarResult result;
    };
    // In the last case skin.cfg exists and verksk.cfg does not: one absent name is enough for
    // MissingMembers.
    const Case cases[] = {
        {"wrong password", Package(true), QStringLiteral("otherpassword"), {}, TRarResult::WrongPassword},
        {"no password", Package(true), QString(), {}, TRarResult::MissingPassword},
        {"a damaged data block", flipped, kPassword, {}, TRarResult::Damaged},
        {"a damaged last block, plain checksums", flippedPlain, kPassword, {}, TRarResult::Damaged},
        {"a selected member that is not there",
         Package(true),
         kPassword,
         {QStringLiteral("skin.cfg"), QStringLiteral("verksk.cfg")},
         TRarResult::MissingMembers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = Write(QStringLiteral("case.ksk"), c.archive);
        // The result is pinned to a fixed value first, because the comparison below would also
        // pass if both readers were wrong in the same way.
        EXPECT_EQ(Extract(archive, true, c.password, c.selection).result, c.result);
        ExpectSameAsLibrary(archive, c.password, c.selection);
    }
}

TEST_F(OwnReader, TakesTheVendorsStoredArchiveAndRefusesItsClimbingMember) {
    ExpectSameAsLibrary(VendorFixture(QStringLiteral("traversal.ksk")));
    EXPECT_EQ(Extract(VendorFixture(QStringLiteral("traversal.ksk")), true).result, TRarResult::UnsafeName);
}

TEST_F(OwnReader, LeavesEverythingElseToTheLibrary) {
    for (const char* fixture : {"rar4_best.ksk", "rar5_solid.ksk", "rar5_hp.ksk", "plain.ksk", "wrongpw.ksk",
                                "truncated.ksk", "notrar.ksk"}) {
        EXPECT_FALSE(Rar5StoredDirectory::Read(VendorFixture(QString::fromLatin1(fixture))).Usable()) << fixture;
    }
    const QByteArray good = Package(true);
    QByteArray badHeader = good;
    badHeader[20] ^= 0x01;                              // inside the first file header: its CRC no longer matches
    const QByteArray cut = good.left(good.size() - 3);  // the end of archive is missing
    QByteArray shortData = good;
    // The member's header is intact and promises 600001 bytes, but only 1000 follow. The directory
    // must notice this by itself, before any extraction starts.
    shortData.truncate(static_cast<qsizetype>(DataOffsetOf(good, QStringLiteral("mainform.bmp")) + 1000));
    // The length 8 is given because the signature ends in a zero byte: without it the constructor
    // would stop there and take 7 bytes.
    for (const QByteArray& archive : {badHeader, cut, shortData, QByteArray(), QByteArray("Rar!\x1a\x07\x01\x00", 8)})
        EXPECT_FALSE(Rar5StoredDirectory::FromBytes(archive).Usable());
    // The library still reports them as it always has.
    EXPECT_EQ(Extract(Write(QStringLiteral("bad.ksk"), badHeader), true).result,
              Extract(Write(QStringLiteral("bad.ksk"), badHeader), false).result);
}
