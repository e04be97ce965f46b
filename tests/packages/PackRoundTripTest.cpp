// Our own packages: written by karvel-pack's writer, read back through the game's TRarArchive and
// checked by the vendor's unrar.
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "PackError.h"
#include "PackageBuilder.h"
#include "PackagesTestSupport.h"
#include "platform/PackagePassword.h"
#include "platform/TRarArchive.h"

using namespace karvel;
using namespace karvel::pack;
using karvel::test::FilesUnder;
using karvel::test::ReadAll;
using karvel::test::WriteAll;

namespace {

const QString kPassword = QString::fromLatin1(kDefaultPackagePassword);
// Only the vendor test needs this program, and it is skipped where the file does not exist.
const QString kUnrar = QStringLiteral("/usr/bin/unrar");

// The same seed gives the same bytes, so a file's contents do not change from run to run.
QByteArray RandomBytes(int count, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    return bytes;
}

// A small skin-like tree: names in capitals, an empty file, a block-aligned one, a sub-folder.
std::map<QString, QByteArray> SampleTree() {
    // The sizes cover the cases of a 16-byte cipher: 0 bytes, exactly two blocks (32), and 70001,
    // which leaves one byte over after 4375 blocks.
    return {
        {QStringLiteral("skin.cfg"), QByteArray("main_width=640\nmain_height=480\n")},
        {QStringLiteral("ABOUTKSK.JPG"), RandomBytes(3000, 1)},
        {QStringLiteral("verksk.cfg"), QByteArray("skinversion=10\n")},
        {QStringLiteral("empty.cfg"), QByteArray()},
        {QStringLiteral("aligned.bin"), RandomBytes(32, 2)},
        {QStringLiteral("sprites/ships.bmp"), RandomBytes(70001, 3)},
    };
}

// An exit code of -1 means that the program gave none. No test expects it, so a program that fails
// to run cannot pass for one that reported an error.
struct Process {
    int exitCode = -1;
    QString output;
};

// Standard error is merged into the output, so callers find a message whichever stream it was
// written to.
Process RunProgram(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Process result;
    // This is also false when the program cannot be started, not only after 60 seconds; the result
    // then keeps -1 and an empty output.
    if (!process.waitForFinished(60000)) return result;
    // A crashed program has no meaningful exit code, so it becomes -1 too, but its output is still
    // kept for the failure message.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// The map `tree` is the expected content of the `source` folder, and the two must be kept in step:
// a test that adds a file to be packed adds it to both, or the member count in Pack() and the name
// list in ExpectTreeUnpacked() no longer match. One `rar` object serves all extractions of a test.
struct OwnPackage : ::testing::Test {
    QTemporaryDir temp;
    QString source;
    QString archive;
    QString target;
    std::map<QString, QByteArray> tree = SampleTree();
    TRarArchive rar;
    int requests = 0;

    // Only the source files are created here. The archive and the target folder are just paths
    // until a test packs and unpacks, which lets tests check that a refused run left no archive.
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        source = temp.filePath(QStringLiteral("src"));
        archive = temp.filePath(QStringLiteral("standard.ksk"));
        target = temp.filePath(QStringLiteral("out"));
        for (const auto& [name, bytes] : tree) ASSERT_TRUE(WriteAll(source + QLatin1Char('/') + name, bytes));
        rar.SetArchiveName(archive);
        rar.SetTargetDir(target);
        UsePassword(kPassword);
    }
    // Replaces the previous callback, so a test can change the password between two extractions.
    // The counter is not reset: it adds up over all extractions of the test.
    void UsePassword(const QString& password) {
        rar.SetOnReqPassword([this, password](const QString&) {
            ++requests;
            return password;
        });
    }
    // The member count is compared with the map, so a file skipped or packed by mistake shows up
    // here, before anything is unpacked.
    void Pack(Rar5ArchiveWriter::Options options = {}, const QString& password = kPassword) {
        PackageBuilder builder(source, archive, password, std::move(options));
        const auto result = builder.Build();
        EXPECT_EQ(result.members, static_cast<int>(tree.size()));
    }
    // Sorted by character code, capitals come first: ABOUTKSK.JPG stands before aligned.bin. The
    // lists it is compared with must have the same order.
    QStringList TreeNames() const {
        QStringList names;
        for (const auto& [name, bytes] : tree) names << name;
        names.sort();
        return names;
    }
    // Comparing the full name list first also catches files that should not be there, which the
    // loop over the expected names would miss.
    void ExpectTreeUnpacked() {
        EXPECT_EQ(FilesUnder(target), TreeNames());
        for (const auto& [name, bytes] : tree)
            EXPECT_EQ(ReadAll(target + QLatin1Char('/') + name), bytes) << name.toStdString();
    }
};

}  // namespace

class OwnPackageChecksums : public OwnPackage, public ::testing::WithParamInterface<bool> {};

TEST_P(OwnPackageChecksums, RoundTripsThroughTheGamesReader) {
    Rar5ArchiveWriter::Options options;
    options.tweakedChecksums = GetParam();
    Pack(options);
    ASSERT_TRUE(rar.Extract()) << rar.Message().toStdString();
    ExpectTreeUnpacked();
    // With the six sample files this is 6: the empty file asks for the password as well.
    EXPECT_EQ(requests, static_cast<int>(tree.size()));  // once per encrypted member
}

// Bool() runs the test twice, with false and with true, so both kinds of checksum are written and
// read back.
INSTANTIATE_TEST_SUITE_P(PlainAndTweaked, OwnPackageChecksums, ::testing::Bool());

TEST_F(OwnPackage, WrongPasswordIsRefusedAndWritesNothing) {
    Pack();
    UsePassword(QStringLiteral("plumbotarvin"));
    EXPECT_FALSE(rar.Extract());
    EXPECT_EQ(rar.Result(), TRarResult::WrongPassword);
    EXPECT_TRUE(FilesUnder(target).isEmpty());
}

TEST_F(OwnPackage, OtherPasswordFromTheCommandLineOption) {
    // The euro sign lies outside Latin-1, so this works only if writer and reader turn the
    // password into the same bytes without losing characters.
    Pack({}, QStringLiteral("pässwörd€"));
    UsePassword(QStringLiteral("pässwörd€"));
    ASSERT_TRUE(rar.Extract()) << rar.Message().toStdString();
    ExpectTreeUnpacked();
    UsePassword(kPassword);
    // The target still holds the files of the first extraction, so only the result can be checked
    // here, not an empty folder.
    EXPECT_FALSE(rar.Extract());
    EXPECT_EQ(rar.Result(), TRarResult::WrongPassword);
}

TEST_F(OwnPackage, NonAsciiNamesRoundTrip) {
    const QString name = QStringLiteral("sounds/grüße €.wav");
    ASSERT_TRUE(WriteAll(source + QLatin1Char('/') + name, QByteArray("RIFF")));
    // The map must learn of the new file before Pack(), which compares its size with the number of
    // members.
    tree[name] = QByteArray("RIFF");
    Pack();
    ASSERT_TRUE(rar.Extract()) << rar.Message().toStdString();
    ExpectTreeUnpacked();
    EXPECT_TRUE(rar.ExtractedMembers().contains(name));
}

TEST_F(OwnPackage, SelectionIgnoresCase) {
    Pack();
    rar.SetFilesToExtract(
        {QStringLiteral("aboutksk.jpg"), QStringLiteral("VERKSK.CFG"), QStringLiteral("Sprites/Ships.bmp")});
    ASSERT_TRUE(rar.Extract()) << rar.Message().toStdString();
    // The files appear under the spelling stored in the archive, not the one used in the
    // selection: Sprites/Ships.bmp is written as sprites/ships.bmp.
    EXPECT_EQ(FilesUnder(target), (QStringList{QStringLiteral("ABOUTKSK.JPG"), QStringLiteral("sprites/ships.bmp"),
                                               QStringLiteral("verksk.cfg")}));
    EXPECT_EQ(ReadAll(target + QStringLiteral("/ABOUTKSK.JPG")), tree.at(QStringLiteral("ABOUTKSK.JPG")));
    // Only the three selected members ask for the password; the other three are passed over
    // without a request.
    EXPECT_EQ(requests, 3);
}

TEST_F(OwnPackage, FileModesAndTimesSurvive) {
    const QString script = source + QStringLiteral("/tool.sh");
    ASSERT_TRUE(WriteAll(script, QByteArray("#!/bin/sh\n")));
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000);
    {
        // The time is set after the contents are written, because writing would change it again,
        // and the block closes the file before packing. ReadWrite matters: WriteOnly alone would
        // empty the file.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    tree[QStringLiteral("tool.sh")] = QByteArray("#!/bin/sh\n");
    Pack();
    ASSERT_TRUE(rar.Extract()) << rar.Message().toStdString();
    const QFileInfo out(target + QStringLiteral("/tool.sh"));
    // QFileInfo also reports flags for the current user, which the mask leaves out. The group and
    // other read bits stay in the mask so that the test fails if the unpacked file is readable by
    // more than its owner.
    EXPECT_EQ(out.permissions() &
                  (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(out.lastModified().toSecsSinceEpoch(), 1700000000);
}

TEST_F(OwnPackage, HiddenFilesAndTheOutputItselfAreNotPacked) {
    ASSERT_TRUE(WriteAll(source + QStringLiteral("/.swap"), QByteArray("x")));
    ASSERT_TRUE(WriteAll(source + QStringLiteral("/.git/config"), QByteArray("x")));
    // An output inside the source folder, left by an earlier run, would otherwise become a member
    // of its own successor. It is not hidden, so only its path can exclude it.
    const QString inside = source + QStringLiteral("/self.ksk");
    ASSERT_TRUE(WriteAll(inside, QByteArray("old archive")));
    EXPECT_EQ(PackageBuilder::CollectMembers(source, inside), TreeNames());
}

TEST_F(OwnPackage, FailedPackLeavesThePreviousArchiveAndNoTemporaryFile) {
    ASSERT_TRUE(WriteAll(archive, QByteArray("previous package")));
    Rar5ArchiveWriter::Options options;
    // The counter is shared through a pointer because the options, and the callback in them, are
    // copied into the builder; each copy must continue the same count.
    auto calls = std::make_shared<int>(0);
    options.random = [calls](int count) {
        // The count is raised before it is compared, so three requests get real random bytes and
        // the fourth throws, which stops the build partway.
        if (++*calls == 4) throw PackError(QStringLiteral("no more randomness"));
        return Rar5ArchiveWriter::SecureRandom(count);
    };
    PackageBuilder builder(source, archive, kPassword, options);
    EXPECT_THROW(builder.Build(), PackError);
    EXPECT_EQ(ReadAll(archive), QByteArray("previous package"));
    // Hidden files are listed too, so a temporary file with a leading dot would also be found. The
    // source folder does not appear, as only files are asked for.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("standard.ksk")});
}

// Each line breaks one condition: the source folder is absent, the output's folder is absent, the
// output is itself a folder, the password is empty, or the source holds nothing to pack. Three of
// them name the fixture's archive, which must not exist afterwards.
TEST_F(OwnPackage, BuilderRefusesMissingFoldersAndUnwritableOutputs) {
    EXPECT_THROW(PackageBuilder(temp.filePath(QStringLiteral("none")), archive, kPassword).Build(), PackError);
    EXPECT_THROW(PackageBuilder(source, temp.filePath(QStringLiteral("none/x.ksk")), kPassword).Build(), PackError);
    EXPECT_THROW(PackageBuilder(source, source, kPassword).Build(), PackError);
    EXPECT_THROW(PackageBuilder(source, archive, QString()).Build(), PackError);
    ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("empty"))));
    EXPECT_THROW(PackageBuilder(temp.filePath(QStringLiteral("empty")), archive, kPassword).Build(), PackError);
    EXPECT_FALSE(QFileInfo::exists(archive));
}

TEST_F(OwnPackage, VendorUnrarSaysAllOkAndRefusesAWrongPassword) {
    if (!QFileInfo::exists(kUnrar)) GTEST_SKIP() << "the vendor's unrar is not installed";
    Pack();
    // The command t tests the archive without unpacking it. The password is joined to -p because
    // unrar takes it as part of the switch; as a separate argument it would be read as the archive
    // name.
    const Process right = RunProgram(kUnrar, {QStringLiteral("t"), QStringLiteral("-p") + kPassword, archive});
    EXPECT_EQ(right.exitCode, 0) << right.output.toStdString();
    EXPECT_TRUE(right.output.contains(QStringLiteral("All OK"))) << right.output.toStdString();
    const Process wrong = RunProgram(kUnrar, {QStringLiteral("t"), QStringLiteral("-pwrongpassword"), archive});
    // Code 11 is unrar's own for a wrong password, which sets this refusal apart from a damaged
    // archive.
    EXPECT_EQ(wrong.exitCode, 11) << wrong.output.toStdString();
    EXPECT_TRUE(wrong.output.contains(QStringLiteral("Incorrect password"))) << wrong.output.toStdString();
}

// The command line of the built tool.
struct KarvelPackCommand : OwnPackage {};

TEST_F(KarvelPackCommand, PackUsesTheDefaultPasswordOrTheOption) {
    const Process packed = RunProgram(karvel::test::KarvelPackBinary(), {QStringLiteral("pack"), source, archive});
    ASSERT_EQ(packed.exitCode, 0) << packed.output.toStdString();
    ASSERT_TRUE(rar.Extract()) << rar.Message().toStdString();
    ExpectTreeUnpacked();

    // This writes over the first package at the same path. The fixture still answers with the
    // default password, so the refusal below shows that the option took effect and that the reader
    // opened the new file.
    const Process other =
        RunProgram(karvel::test::KarvelPackBinary(),
                   {QStringLiteral("pack"), source, archive, QStringLiteral("--password"), QStringLiteral("other")});
    ASSERT_EQ(other.exitCode, 0) << other.output.toStdString();
    EXPECT_FALSE(rar.Extract());
    EXPECT_EQ(rar.Result(), TRarResult::WrongPassword);
    UsePassword(QStringLiteral("other"));
    EXPECT_TRUE(rar.Extract()) << rar.Message().toStdString();
}

// The tool exits with 2 when the command line itself cannot be used, and with 1 when a well-formed
// command fails on the files it names. The text is checked as well, since several cases share a
// code.
TEST_F(KarvelPackCommand, ErrorsAndUsage) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    // This path is never created; it serves both as an absent source and as the absent folder of
    // an output.
    const QString missing = temp.filePath(QStringLiteral("missing"));
    const std::vector<Case> cases{
        {{}, 2, "Usage:"},
        {{QStringLiteral("frobnicate")}, 2, "unknown command"},
        {{QStringLiteral("pack"), source}, 2, "Usage:"},
        {{QStringLiteral("pack"), source, archive, QStringLiteral("--password")}, 2, "needs a value"},
        {{QStringLiteral("pack"), source, archive, QStringLiteral("--colour")}, 2, "unknown option"},
        {{QStringLiteral("pack"), missing, archive}, 1, "no such folder"},
        {{QStringLiteral("pack"), source, missing + QStringLiteral("/x.ksk")}, 1, "does not exist"},
        {{QStringLiteral("check")}, 2, "Usage:"},
    };
    for (const Case& c : cases) {
        const Process run = RunProgram(karvel::test::KarvelPackBinary(), c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.says))) << run.output.toStdString();
    }
    // Some cases name a good source and this archive and fail only on an option, so a bad option
    // must leave no package behind.
    EXPECT_FALSE(QFileInfo::exists(archive));
}

#if !__has_include("SkinChecker.h")
// Compiled only when the header cannot be found while this test is built. The source folder given
// is a real one, so the refusal comes from the command and not from its argument.
TEST_F(KarvelPackCommand, CheckIsUnavailableWithoutTheSkinChecker) {
    const Process run = RunProgram(karvel::test::KarvelPackBinary(), {QStringLiteral("check"), source});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.output.contains(QStringLiteral("check: not available in this build"))) << run.output.toStdString();
}
#endif
