#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <malloc.h>
#include <map>
#include <sys/resource.h>

#include "Crc32.h"
#include "platform/PackagePassword.h"
#include "platform/TRarArchive.h"
#include "presentation/TPackageStore.h"
#include "support/TestPackage.h"

using namespace karvel;

namespace {

const QString kPassword = QString::fromLatin1(kDefaultPackagePassword);

struct Vint {
    quint64 value = 0;
    int pos = 0;
    int len = 0;
};

Vint ReadVint(const QByteArray& b, int pos) {
    Vint v{0, pos, 0};
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<quint8>(b.at(pos + v.len++));
        v.value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return v;
    }
}

QByteArray EncodeVint(quint64 value) {
    QByteArray out;
    do {
        quint8 byte = value & 0x7f;
        value >>= 7;
        if (value) byte |= 0x80;
        out.append(static_cast<char>(byte));
    } while (value);
    return out;
}

// Rewrites the first file header of a RAR 5 archive: its file flags OR-ed with `addFlags` and its
// unpacked size replaced, the header's size and CRC made right again, so only the lie remains.
QByteArray LieInFirstHeader(QByteArray archive, quint64 unpackedSize, quint64 addFlags = 0) {
    int pos = 8;  // past the signature
    for (;;) {
        const Vint size = ReadVint(archive, pos + 4);
        const int body = size.pos + size.len;
        const Vint type = ReadVint(archive, body);
        const Vint flags = ReadVint(archive, type.pos + type.len);
        int at = flags.pos + flags.len;
        if (flags.value & 1) at += ReadVint(archive, at).len;
        if (flags.value & 2) at += ReadVint(archive, at).len;
        if (type.value != 2) {
            pos = body + static_cast<int>(size.value);  // the main header, which has no data area
            continue;
        }
        const Vint fileFlags = ReadVint(archive, at);
        const Vint unpacked = ReadVint(archive, fileFlags.pos + fileFlags.len);
        QByteArray header = archive.mid(body, static_cast<int>(size.value));
        const int ff = fileFlags.pos - body;
        const int us = unpacked.pos - body;
        QByteArray rebuilt = header.left(ff) + EncodeVint(fileFlags.value | addFlags) +
                             header.mid(ff + fileFlags.len, us - ff - fileFlags.len) + EncodeVint(unpackedSize) +
                             header.mid(us + unpacked.len);
        QByteArray sized = EncodeVint(static_cast<quint64>(rebuilt.size())) + rebuilt;
        const quint32 crc = pack::Crc32::Of(sized);
        QByteArray crcBytes(4, '\0');
        for (int i = 0; i < 4; ++i) crcBytes[i] = static_cast<char>((crc >> (8 * i)) & 0xff);
        archive.replace(pos, body + static_cast<int>(size.value) - pos, crcBytes + sized);
        return archive;
    }
}

QByteArray ReadFixture(const char* name) {
    QFile file(QStringLiteral(KARVEL_FUZZ_DIR "/../tests/fuzzregress/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList EverythingUnder(const QString& dir) {
    QStringList names;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(dir).relativeFilePath(it.next());
    names.sort();
    return names;
}

struct UnpackLimits : ::testing::Test {
    QTemporaryDir temp;
    QString packageDir;
    std::map<QString, QString> settings;

    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        packageDir = temp.path() + QStringLiteral("/temp");
        QDir().mkpath(packageDir);
        QFile old(packageDir + QStringLiteral("/skin.cfg"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old skin");
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = temp.path() + QStringLiteral("/") + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    TPackageStore Store() {
        TPackageStore store(packageDir, {}, {});
        store.SetSettingReader([this](const QString& name) { return settings[name]; });
        return store;
    }
    // The package folder holds the old skin alone and nothing was left beside it.
    void ExpectUntouched() {
        EXPECT_EQ(EverythingUnder(packageDir), QStringList{QStringLiteral("skin.cfg")});
        QStringList beside = QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(beside, QStringList{QStringLiteral("temp")});
    }
};

TEST_F(UnpackLimits, LimitsComeFromTheSettingsWithDefaults) {
    TPackageStore store = Store();
    EXPECT_EQ(store.Limits().member, 64LL << 20);
    EXPECT_EQ(store.Limits().total, 256LL << 20);
    settings["PackageMemberLimit"] = "1000";
    settings["PackageTotalLimit"] = " 5000 ";
    EXPECT_EQ(store.Limits().member, 1000);
    EXPECT_EQ(store.Limits().total, 5000);
    for (const char* bad : {"0", "-5", "ten", "99999999999999999999", "12kB"}) {
        settings["PackageMemberLimit"] = bad;
        EXPECT_EQ(store.Limits().member, 64LL << 20) << bad;
    }
}

TEST_F(UnpackLimits, PackagesPastALimitAreRefusedAndLeaveNothing) {
    const QByteArray zeros(100 * 1024, '\0');
    const QByteArray skinCfg("skin");
    struct Case {
        const char* what;
        QByteArray archive;
        const char* reason;  // a part of the message
    } cases[] = {
        // 43 KB made by rar -m5: skin.cfg and 1 GiB of zeros, against the default limits.
        {"a compressed bomb", ReadFixture("bomb-1gib-m5.ksk"),
         "zeros.bin, which would unpack to 1073741824 bytes, more than the 67108864 bytes a member may have"},
        // Our own writer's package made to declare 1 GiB.
        {"declares 1 GiB",
         LieInFirstHeader(test::TestPackage({{"zeros.bin", zeros}, {"skin.cfg", skinCfg}}), 1ULL << 30),
         "would unpack to 1073741824 bytes, more than the 67108864 bytes a member may have"},
        {"declares an unknown size",
         LieInFirstHeader(test::TestPackage({{"zeros.bin", zeros}, {"skin.cfg", skinCfg}}), 0, 0x08),
         "more than the 67108864 bytes a member may have"},
        // Declares little and holds more: the library's check refuses it; nothing of it stays.
        {"declares less than it holds",
         LieInFirstHeader(test::TestPackage({{"zeros.bin", zeros}, {"skin.cfg", skinCfg}}), 1000), "zeros.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QStringLiteral("bomb.ksk"), c.archive);
        TPackageStore store = Store();
        const TPackageResult result = store.ChangeSkin(path);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.reason.contains(QString::fromLatin1(c.reason))) << result.reason.toStdString();
        ExpectUntouched();
    }
}

TEST_F(UnpackLimits, SettingsBoundEachMemberAndTheWhole) {
    const QByteArray block(40 * 1024, 'x');
    const QString path =
        Write(QStringLiteral("big.ksk"),
              test::TestPackage({{"skin.cfg", "skin"}, {"a.bmp", block}, {"b.bmp", block}, {"c.bmp", block}}));
    struct Case {
        const char* member;
        const char* total;
        bool ok;
        const char* reason;
    } cases[] = {
        {"30000", "1000000", false, "a.bmp, which would unpack to 40960 bytes, more than the 30000 bytes"},
        {"50000", "100000", false, "more than the 100000 bytes a package may have (at the member c.bmp)"},
        {"50000", "200000", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member + std::string("/") + c.total);
        settings["PackageMemberLimit"] = c.member;
        settings["PackageTotalLimit"] = c.total;
        TPackageStore store = Store();
        const TPackageResult result = store.ChangeSkin(path);
        EXPECT_EQ(result.ok, c.ok) << result.reason.toStdString();
        EXPECT_TRUE(result.reason.contains(QString::fromLatin1(c.reason))) << result.reason.toStdString();
        if (!c.ok) ExpectUntouched();
    }
    EXPECT_EQ(EverythingUnder(packageDir).size(), 4);
}

TEST(UnpackLimitsArchive, AFailedExtractionOverAFolderDeletesWhatItWrote) {
    // The sound package unpacks over the folder: the members written before the refusal go again,
    // what was there before stays.
    QTemporaryDir temp;
    const QString archive = temp.path() + QStringLiteral("/s.snd");
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::TestPackage({{"one.wav", QByteArray(100, 'a')}, {"two.wav", QByteArray(5000, 'b')}}));
    file.close();
    const QString target = temp.path() + QStringLiteral("/out");
    QDir().mkpath(target);
    QFile keep(target + QStringLiteral("/keep.wav"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();

    TRarArchive rar;
    rar.SetArchiveName(archive);
    rar.SetTargetDir(target);
    rar.SetOnReqPassword([](const QString&) { return kPassword; });
    rar.SetLimits(1000, 100000);
    EXPECT_FALSE(rar.Extract());
    EXPECT_EQ(rar.Result(), TRarResult::TooLarge);
    EXPECT_TRUE(rar.ExtractedMembers().isEmpty());
    EXPECT_EQ(EverythingUnder(target), QStringList{QStringLiteral("keep.wav")});
}

}  // namespace

namespace {

// A full disk while unpacking, as a file size limit: the write fails, the skin stays as it was and
// nothing of the new one is left. The limit is the process's, so it is lifted again at once.
TEST_F(UnpackLimits, AFullDiskWhileUnpackingKeepsTheOldSkin) {
    const QString path = Write(QStringLiteral("big.ksk"),
                               test::TestPackage({{"skin.cfg", "skin"}, {"a.bmp", QByteArray(200 * 1024, 'x')}}));
    TPackageStore store = Store();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the signal
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const TPackageResult result = store.ChangeSkin(path);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("cannot write the output file (member a.bmp)")))
        << result.reason.toStdString();
    ExpectUntouched();
}

}  // namespace

namespace {

// The library runs in a child process. A damaged archive the fuzzer found makes the library read
// heap memory it never set; with fresh allocations filled with the byte the sanitizer uses (glibc's
// perturb, inherited by the child) it dies on it. The game gets an error and nothing is left.
TEST(UnpackerChild, AnUnpackerThatDiesGivesAnErrorAndLeavesNothing) {
    QTemporaryDir temp;
    const QString target = temp.path() + QStringLiteral("/out");
    TRarArchive rar;
    rar.SetArchiveName(
        QStringLiteral(KARVEL_FUZZ_DIR "/regress/archive/crash-6335cc7d516bbdfe5f820b35d74411c4410d8a17"));
    rar.SetTargetDir(target);
    rar.SetOnReqPassword([](const QString&) { return kPassword; });
    mallopt(M_PERTURB, 0xbe ^ 0xff);
    const bool ok = rar.Extract();
    mallopt(M_PERTURB, 0);

    EXPECT_FALSE(ok);
    EXPECT_EQ(rar.Result(), TRarResult::Damaged);
    EXPECT_TRUE(rar.Message().endsWith(QStringLiteral("damaged archive (the unpacker failed on it)")))
        << rar.Message().toStdString();
    EXPECT_TRUE(rar.ExtractedMembers().isEmpty());
    EXPECT_TRUE(EverythingUnder(target).isEmpty()) << EverythingUnder(target).join(' ').toStdString();
}

}  // namespace

namespace {

// A package a few hundred bytes long can keep the library busy for minutes: each member may carry
// a key derivation of up to 2^24 rounds. The child is ended at the time limit, the game gets an
// error that says so, and nothing is left.
TEST(UnpackerChild, AnUnpackerStillWorkingAtTheTimeLimitIsEndedAndLeavesNothing) {
    QTemporaryDir temp;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        pack::Rar5ArchiveWriter::Options options;
        options.kdfCount = 20;  // about a second for the library; the limit below is a tenth of that
        pack::Rar5ArchiveWriter writer(buffer, kPassword, options);
        writer.AddFile(QStringLiteral("skin.cfg"), "name=slow\n", 0);
        writer.AddFile(QStringLiteral("field.cfg"), "width=1\n", 0);
        writer.Finish();
    }
    const QString package = temp.path() + QStringLiteral("/slow.ksk");
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const QString target = temp.path() + QStringLiteral("/out");
    TRarArchive rar;
    rar.SetArchiveName(package);
    rar.SetTargetDir(target);
    rar.SetOnReqPassword([](const QString&) { return kPassword; });
    rar.SetTimeLimit(100);

    EXPECT_FALSE(rar.Extract());
    EXPECT_EQ(rar.Result(), TRarResult::Failed);
    EXPECT_TRUE(
        rar.Message().endsWith(QStringLiteral("refused the package, which the unpacker was still working on "
                                              "after 0.1 seconds")))
        << rar.Message().toStdString();
    EXPECT_TRUE(rar.ExtractedMembers().isEmpty());
    EXPECT_TRUE(EverythingUnder(target).isEmpty()) << EverythingUnder(target).join(' ').toStdString();
}

}  // namespace
