// The archives that the RAR vendor's own tool made (shared fixtures/rar/), read through TRarArchive
// as their README says.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "PackagesTestSupport.h"
#include "platform/PackagePassword.h"
#include "platform/TRarArchive.h"

using namespace karvel;
using karvel::test::FileCrc;
using karvel::test::FilesUnder;
using karvel::test::VendorFixture;

namespace {

// The map keeps its keys in code unit order, the same order FilesUnder sorts in, so TreeFiles can
// be compared with it without sorting.
const std::map<QString, std::uint32_t> kTreeCrcs{
    {QStringLiteral("ABOUTKSK.JPG"), 0x331a4394u}, {QStringLiteral("background.bmp"), 0xaea6168cu},
    {QStringLiteral("colors.cfg"), 0xa334f5b3u},   {QStringLiteral("layout.cfg"), 0x3947c04fu},
    {QStringLiteral("skin.cfg"), 0x71ed401bu},     {QStringLiteral("sounds/click.wav"), 0xbddc5b0au},
};

QStringList TreeFiles() {
    QStringList names;
    for (const auto& [name, crc] : kTreeCrcs) names << name;
    return names;
}

// gtest builds a new fixture for each test, so folder, extractor and requests start afresh. The
// password callback holds this, which stays valid because rar is a member and goes away with the
// fixture.
struct VendorArchive : ::testing::Test {
    QTemporaryDir temp;
    QString target;
    TRarArchive rar;
    QStringList requests;  // member names the password request was asked for

    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        target = temp.filePath(QStringLiteral("out"));
        rar.SetTargetDir(target);
        UsePassword(QString::fromLatin1(kDefaultPackagePassword));
    }
    // The callback notes the member before it answers, so a test can see which names were asked
    // for even when the password is wrong.
    void UsePassword(const QString& password) {
        rar.SetOnReqPassword([this, password](const QString& member) {
            requests << member;
            return password;
        });
    }
    bool Extract(const QString& fixture) {
        rar.SetArchiveName(VendorFixture(fixture));
        return rar.Extract();
    }
    // The CRC loop finds missing or wrong files, since an absent file has CRC 0 and no entry has
    // that value; comparing the lists then finds extra ones.
    void ExpectWholeTree() {
        for (const auto& [name, crc] : kTreeCrcs) {
            EXPECT_EQ(FileCrc(target + QLatin1Char('/') + name), crc) << name.toStdString();
        }
        EXPECT_EQ(FilesUnder(target), TreeFiles());
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("/sounds")).isDir());
    }
};

}  // namespace

class VendorArchiveReadable : public VendorArchive, public ::testing::WithParamInterface<const char*> {};

TEST_P(VendorArchiveReadable, UnpacksTheWholeTreeWithTheRightCrcs) {
    ASSERT_TRUE(Extract(QString::fromLatin1(GetParam()))) << rar.Message().toStdString();
    EXPECT_EQ(rar.Result(), TRarResult::Ok);
    EXPECT_TRUE(rar.Message().isEmpty());
    ExpectWholeTree();
    EXPECT_TRUE(rar.ExtractedMembers().contains(QStringLiteral("sounds")));
}

INSTANTIATE_TEST_SUITE_P(RarFourAndFive, VendorArchiveReadable,
                         ::testing::Values("rar4_best.ksk", "rar5_solid.ksk", "rar5_hp.ksk", "plain.ksk"));

// The sorted requests must equal the six file names, so a second request for a member fails as
// well as a missing one, and the folder sounds must not ask.
TEST_F(VendorArchive, AsksThePasswordOncePerEncryptedMember) {
    ASSERT_TRUE(Extract(QStringLiteral("rar5_solid.ksk"))) << rar.Message().toStdString();
    QStringList expected = TreeFiles();
    QStringList asked = requests;
    asked.sort();
    EXPECT_EQ(asked, expected);
}

// With encrypted headers a password is needed before any member name can be read, hence the empty
// name. How many requests follow is left open; each file only has to be among them.
TEST_F(VendorArchive, EncryptedHeadersAskWithAnEmptyNameFirst) {
    ASSERT_TRUE(Extract(QStringLiteral("rar5_hp.ksk"))) << rar.Message().toStdString();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.first(), QString());
    for (const QString& name : TreeFiles()) EXPECT_TRUE(requests.contains(name)) << name.toStdString();
}

TEST_F(VendorArchive, PlainArchiveNeverAsks) {
    ASSERT_TRUE(Extract(QStringLiteral("plain.ksk")));
    EXPECT_TRUE(requests.isEmpty());
}

// The selection differs in case from the archive, and the files must come out in the archive's
// spelling. Members of a solid archive share one compressed stream, so skipping some must not
// disturb the data of the others, which the CRCs check. The folder sounds is created for its file
// but not listed as extracted.
TEST_F(VendorArchive, SelectionIgnoresCaseAndSkipsTheRestOfASolidArchive) {
    rar.SetFilesToExtract({QStringLiteral("aboutksk.jpg"), QStringLiteral("SOUNDS/CLICK.WAV")});
    ASSERT_TRUE(Extract(QStringLiteral("rar5_solid.ksk"))) << rar.Message().toStdString();
    EXPECT_EQ(FilesUnder(target), (QStringList{QStringLiteral("ABOUTKSK.JPG"), QStringLiteral("sounds/click.wav")}));
    EXPECT_EQ(FileCrc(target + QStringLiteral("/ABOUTKSK.JPG")), 0x331a4394u);
    EXPECT_EQ(FileCrc(target + QStringLiteral("/sounds/click.wav")), 0xbddc5b0au);
    QStringList extracted = rar.ExtractedMembers();
    extracted.sort();
    EXPECT_EQ(extracted, (QStringList{QStringLiteral("ABOUTKSK.JPG"), QStringLiteral("sounds/click.wav")}));
}

// A missing name does not hold back the others: ABOUTKSK.JPG is still unpacked and stays, and only
// the result and the message tell of the failure.
TEST_F(VendorArchive, SelectedMemberThatIsAbsentFailsTheExtraction) {
    rar.SetFilesToExtract({QStringLiteral("aboutksk.jpg"), QStringLiteral("verksk.cfg")});
    EXPECT_FALSE(Extract(QStringLiteral("rar4_best.ksk")));
    EXPECT_EQ(rar.Result(), TRarResult::MissingMembers);
    EXPECT_TRUE(rar.Message().contains(QStringLiteral("verksk.cfg")));
    EXPECT_EQ(FilesUnder(target), QStringList{QStringLiteral("ABOUTKSK.JPG")});
}

// The old file holds 5000 bytes; any of them left behind would spoil the CRC.
TEST_F(VendorArchive, ExistingFilesAreOverwritten) {
    ASSERT_TRUE(karvel::test::WriteAll(target + QStringLiteral("/skin.cfg"), QByteArray(5000, 'x')));
    ASSERT_TRUE(Extract(QStringLiteral("rar5_solid.ksk")));
    EXPECT_EQ(FileCrc(target + QStringLiteral("/skin.cfg")), 0x71ed401bu);
}

TEST_F(VendorArchive, WrongPasswordIsRefusedPerFormat) {
    struct Case {
        const char* fixture;
        const char* password;
        TRarResult result;
    };
    const Case cases[] = {
        {"wrongpw.ksk", "plumbotarvine", TRarResult::WrongPassword},
        {"rar5_solid.ksk", "otherpassword", TRarResult::WrongPassword},
        {"rar5_hp.ksk", "otherpassword", TRarResult::WrongPassword},
        {"rar4_best.ksk", "otherpassword", TRarResult::Damaged},  // RAR 4 has no password check
    };
    // All cases share one extractor, so each must set its own target folder and password before
    // extracting; the folder of the case before is already deleted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        QTemporaryDir out;
        rar.SetTargetDir(out.path());
        UsePassword(QString::fromLatin1(c.password));
        EXPECT_FALSE(Extract(QString::fromLatin1(c.fixture)));
        EXPECT_EQ(rar.Result(), c.result) << rar.Message().toStdString();
        EXPECT_TRUE(rar.Message().contains(QString::fromLatin1(c.fixture)));
        // Files may be left after a wrong password, but none with the right contents. A name
        // outside the tree is compared with 0, so it fails if the file is empty.
        for (const QString& name : FilesUnder(out.path()))
            EXPECT_NE(FileCrc(out.filePath(name)), kTreeCrcs.count(name) ? kTreeCrcs.at(name) : 0u)
                << name.toStdString();
    }
}

// Having no callback and having one that answers with a null string both count as a missing
// password. The first call takes away the callback that SetUp installed.
TEST_F(VendorArchive, NoPasswordIsAMissingPassword) {
    rar.SetOnReqPassword({});
    EXPECT_FALSE(Extract(QStringLiteral("rar5_solid.ksk")));
    EXPECT_EQ(rar.Result(), TRarResult::MissingPassword);
    UsePassword(QString());
    EXPECT_FALSE(Extract(QStringLiteral("rar5_hp.ksk")));
    EXPECT_EQ(rar.Result(), TRarResult::MissingPassword);
}

TEST_F(VendorArchive, TruncatedArchiveFailsWhenItsMembersAreRequired) {
    rar.SetRequiredMembers(TreeFiles());
    EXPECT_FALSE(Extract(QStringLiteral("truncated.ksk")));
    EXPECT_NE(rar.Result(), TRarResult::Ok);
    EXPECT_FALSE(rar.Message().isEmpty());
}

TEST_F(VendorArchive, TruncatedArchiveFailsForASelectionBeyondItsEnd) {
    rar.SetFilesToExtract({QStringLiteral("skin.cfg"), QStringLiteral("sounds/click.wav")});
    EXPECT_FALSE(Extract(QStringLiteral("truncated.ksk")));
    EXPECT_NE(rar.Result(), TRarResult::Ok);
}

// Both runs use the same extractor, so Result must be that of the latest one. FilesUnder also
// gives an empty list for a folder that was not created.
TEST_F(VendorArchive, NotRarAndMissingArchivesAreRefused) {
    EXPECT_FALSE(Extract(QStringLiteral("notrar.ksk")));
    EXPECT_EQ(rar.Result(), TRarResult::NotAnArchive);
    EXPECT_FALSE(Extract(QStringLiteral("no-such-package.ksk")));
    EXPECT_EQ(rar.Result(), TRarResult::CannotOpen);
    EXPECT_TRUE(FilesUnder(target).isEmpty());
}

TEST_F(VendorArchive, TraversalMemberIsRefusedAndNothingLandsOutside) {
    // Deep enough that "../../escaped" would still fall inside the temporary folder.
    target = temp.filePath(QStringLiteral("a/b/out"));
    rar.SetTargetDir(target);
    EXPECT_FALSE(Extract(QStringLiteral("traversal.ksk")));
    EXPECT_EQ(rar.Result(), TRarResult::UnsafeName);
    EXPECT_TRUE(rar.Message().contains(QStringLiteral("../../escaped/evil.cfg")));
    // Listing from the root of the temporary folder also shows files that landed outside the
    // target. skin.cfg stays although the run fails.
    EXPECT_EQ(FilesUnder(temp.path()), QStringList{QStringLiteral("a/b/out/skin.cfg")});
    EXPECT_EQ(rar.ExtractedMembers(), QStringList{QStringLiteral("skin.cfg")});

    // Asked for by name, it is refused just the same.
    rar.SetFilesToExtract({QStringLiteral("../../escaped/evil.cfg")});
    EXPECT_FALSE(Extract(QStringLiteral("traversal.ksk")));
    EXPECT_EQ(rar.Result(), TRarResult::UnsafeName);
    // From a/b/out two steps up lead to a, so the member would land in a/escaped; the next line
    // looks one step further up.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("a/escaped"))));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("escaped"))));
}

TEST_F(VendorArchive, MissingTargetFolderIsCreated) {
    target = temp.filePath(QStringLiteral("new/deeper"));
    rar.SetTargetDir(target);
    ASSERT_TRUE(Extract(QStringLiteral("plain.ksk")));
    ExpectWholeTree();
}
