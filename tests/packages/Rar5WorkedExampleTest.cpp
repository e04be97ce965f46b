// The worked example of notes/rar5-writing.md, value by value and byte for byte.
#include <QBuffer>
#include <gtest/gtest.h>

#include "Aes256CbcEncryptor.h"
#include "Crc32.h"
#include "PackError.h"
#include "PackagesTestSupport.h"
#include "Rar5ArchiveWriter.h"
#include "Rar5HeaderEncoder.h"
#include "platform/Rar5KeyDerivation.h"

using namespace karvel::pack;
using karvel::Rar5KeyDerivation;
using karvel::test::FromHex;

namespace {

const QByteArray kSalt = FromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray kIv = FromHex("101112131415161718191a1b1c1d1e1f");
const QByteArray kHello("Hello, RAR!\n");
constexpr std::uint32_t kMtime = 1700000000;

// The note's archive without the MAC flag.
const QByteArray kArchive = FromHex(
    "526172211a070100c51a333203010000"
    "74744dfe4e02033110060ca4830200f1"
    "53654ceac67900010968656c6c6f2e74"
    "7874300100010f000102030405060708"
    "090a0b0c0d0e0f101112131415161718"
    "191a1b1c1d1e1f7b9b18e896dfb6d7a1"
    "d5b0afcc54ce5a20e385007122f648e5"
    "42addc19b23a3503050000");

// Salt first, then IVs: the example's bytes simply count up from 0.
Rar5ArchiveWriter::ByteSource CountingBytes() {
    auto next = std::make_shared<int>(0);
    return [next](int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i) bytes.append(static_cast<char>((*next)++));
        return bytes;
    };
}

QByteArray WriteExample(bool tweaked) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Rar5ArchiveWriter::Options options;
    options.tweakedChecksums = tweaked;
    options.random = CountingBytes();
    Rar5ArchiveWriter writer(buffer, QStringLiteral("secret"), options);
    writer.AddFile(QStringLiteral("hello.txt"), kHello, kMtime, 0100644);
    writer.Finish();
    return buffer.data();
}

}  // namespace

TEST(Rar5Encoding, VintsTakeSevenBitsPerByteLowGroupFirst) {
    const std::vector<std::pair<std::uint64_t, const char*>> cases{
        {0, "00"}, {12, "0c"}, {78, "4e"}, {127, "7f"}, {128, "8001"}, {5008, "9027"}, {0x81A4, "a48302"}};
    for (const auto& [value, hex] : cases) {
        QByteArray out;
        Rar5HeaderEncoder::AppendVint(out, value);
        EXPECT_EQ(out.toHex(), QByteArray(hex)) << value;
    }
}

TEST(Rar5Encoding, FixedHeadersMatchTheNote) {
    EXPECT_EQ(Rar5HeaderEncoder::Signature().toHex(), QByteArray("526172211a070100"));
    EXPECT_EQ(Rar5HeaderEncoder::MainHeader().toHex(), QByteArray("c51a333203010000"));
    EXPECT_EQ(Rar5HeaderEncoder::EndHeader().toHex(), QByteArray("19b23a3503050000"));
}

TEST(Rar5Encoding, Crc32IsTheZlibOne) {
    EXPECT_EQ(Crc32::Of(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32::Of(kHello), 0x79C6EA4Cu);
    EXPECT_EQ(Crc32::Of(QByteArray()), 0u);
    Crc32 pieces;
    pieces.Add(kHello.first(5));
    pieces.Add(kHello.sliced(5));
    EXPECT_EQ(pieces.Value(), 0x79C6EA4Cu);
}

TEST(Rar5Encoding, HeaderSizeVintOfMoreThanThreeBytesIsRefused) {
    EXPECT_NO_THROW(Rar5HeaderEncoder::Block(QByteArray((1 << 21) - 1, 'x')));
    EXPECT_THROW(Rar5HeaderEncoder::Block(QByteArray(1 << 21, 'x')), PackError);
}

TEST(Rar5WorkedExample, KeysCheckValueAndTweakedCrc) {
    const Rar5KeyDerivation keys(QStringLiteral("secret"), kSalt, 15);
    EXPECT_EQ(keys.AesKey().toHex(), QByteArray("c09d9b5d456695eb9c14662f3cc78dcdcaafcc763759417091badbff57d79e78"));
    EXPECT_EQ(keys.HashKey().toHex(), QByteArray("be465b0a084d1e2613fa9726d73430c2428042eb3a078974a734db867a9aa83b"));
    EXPECT_EQ(keys.CheckSource().toHex(),
              QByteArray("e678d772e21c4c957d1becbeec3951a145aeeef9a7b0cc17a556cddd3f4a67f4"));
    EXPECT_EQ(keys.CheckValue().toHex(), QByteArray("7b9b18e896dfb6d7a1d5b0af"));
    EXPECT_EQ(keys.TweakedCrc(0x79C6EA4Cu), 0xFB44ECACu);
}

TEST(Rar5WorkedExample, CiphertextOfThePaddedData) {
    const Rar5KeyDerivation keys(QStringLiteral("secret"), kSalt, 15);
    EXPECT_EQ(Aes256CbcEncryptor::Encrypt(keys.AesKey(), kIv, kHello).toHex(),
              QByteArray("cc54ce5a20e385007122f648e542addc"));
    EXPECT_TRUE(Aes256CbcEncryptor::Encrypt(keys.AesKey(), kIv, {}).isEmpty());
    EXPECT_EQ(Aes256CbcEncryptor::Encrypt(keys.AesKey(), kIv, QByteArray(32, 'a')).size(), 32);
    EXPECT_EQ(Aes256CbcEncryptor::Encrypt(keys.AesKey(), kIv, QByteArray(17, 'a')).size(), 32);
}

TEST(Rar5WorkedExample, WholeArchiveByteForByte) {
    const QByteArray archive = WriteExample(false);
    ASSERT_EQ(archive.size(), 123);
    EXPECT_EQ(archive.toHex(), kArchive.toHex());
}

TEST(Rar5WorkedExample, MacVariantChangesOnlyFlagsCrcAndHeaderCrc) {
    QByteArray expected = kArchive;
    expected.replace(0x10, 4, FromHex("757df233"));
    expected[0x35] = 0x03;
    expected.replace(0x22, 4, FromHex("acec44fb"));
    EXPECT_EQ(WriteExample(true).toHex(), expected.toHex());
}

TEST(Rar5WorkedExample, PasswordIsCutAt127CodePoints) {
    EXPECT_EQ(Rar5KeyDerivation::PasswordBytes(QString(200, QChar(u'\u00e4'))).size(), 254);
    EXPECT_EQ(Rar5KeyDerivation::PasswordBytes(QString(127, QLatin1Char('a'))).size(), 127);
    EXPECT_EQ(Rar5KeyDerivation::PasswordBytes(QStringLiteral("secret")), QByteArray("secret"));
    // A character outside the BMP counts once although Qt holds it as two code units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(Rar5KeyDerivation::PasswordBytes(emoji.repeated(130)).size(), 127 * 4);
}

TEST(Rar5Writer, RefusesNamesTheReaderWouldRefuse) {
    for (const char* name : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a\\b", "./a", "a/"}) {
        EXPECT_TRUE(Rar5ArchiveWriter::NameProblem(QString::fromUtf8(name)).has_value()) << name;
    }
    for (const char* name : {"skin.cfg", "sounds/click.wav", "..x", "a..b/c"}) {
        EXPECT_FALSE(Rar5ArchiveWriter::NameProblem(QString::fromUtf8(name)).has_value()) << name;
    }
}
