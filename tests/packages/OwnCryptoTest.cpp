// The game's own AES-256-CBC decryption (the processor's AES instructions) and SHA-256, against
// OpenSSL's, which karvel-pack writes with. The key derivation built on them is checked byte for
// byte against the worked example (Rar5WorkedExampleTest).
#include <QByteArray>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include "Aes256CbcEncryptor.h"
#include "platform/Aes256CbcDecryptor.h"
#include "platform/Sha256.h"

using namespace karvel;

namespace {

// The generator is passed by reference, so successive calls continue one sequence and key, IV and
// plaintext differ, while the test's fixed seed repeats the same bytes on each run.
QByteArray Random(int count, QRandomGenerator& random) {
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    return bytes;
}

// The pointer looks into the array's own buffer: it holds only while that array lives and is not
// changed.
const auto* U8(const QByteArray& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.constData()); }

}  // namespace

TEST(OwnCrypto, DecryptsWhatOpenSslEncryptedInAnyPieces) {
    if (!Aes256CbcDecryptor::Available()) GTEST_SKIP() << "no AES instructions: packages go to libunrar";
    QRandomGenerator random(7);
    for (const int blocks : {1, 2, 3, 4, 5, 8, 9, 63, 257}) {
        SCOPED_TRACE(blocks);
        const QByteArray key = Random(32, random), iv = Random(16, random), plain = Random(blocks * 16, random);
        const QByteArray cipher = pack::Aes256CbcEncryptor::Encrypt(key, iv, plain);
        ASSERT_EQ(cipher.size(), plain.size());
        // Decrypting in two calls must give the same bytes as one, so the decryptor has to carry
        // the last cipher block over as the chaining value for the next call. With 9 blocks and a
        // split of 4, the second call starts at byte 64 and takes 5 blocks. Splits of 0 and of all
        // blocks make one of the calls empty.
        for (const int split : {0, 1, blocks / 2, blocks}) {
            QByteArray out(plain.size(), '\0');
            Aes256CbcDecryptor decryptor(U8(key), U8(iv));
            auto* target = reinterpret_cast<std::uint8_t*>(out.data());
            decryptor.Decrypt(U8(cipher), target, static_cast<std::size_t>(split));
            decryptor.Decrypt(U8(cipher) + split * 16, target + split * 16, static_cast<std::size_t>(blocks - split));
            EXPECT_EQ(out, plain) << "split after " << split;
        }
    }
}

TEST(OwnCrypto, DecryptsTheWorkedExample) {
    if (!Aes256CbcDecryptor::Available()) GTEST_SKIP() << "no AES instructions: packages go to libunrar";
    const QByteArray key = QByteArray::fromHex("c09d9b5d456695eb9c14662f3cc78dcdcaafcc763759417091badbff57d79e78");
    const QByteArray iv = QByteArray::fromHex("101112131415161718191a1b1c1d1e1f");
    QByteArray block = QByteArray::fromHex("cc54ce5a20e385007122f648e542addc");
    // Source and target are the same buffer here, so this also checks decryption in place.
    Aes256CbcDecryptor(U8(key), U8(iv)).Decrypt(U8(block), reinterpret_cast<std::uint8_t*>(block.data()), 1);
    EXPECT_EQ(block.toHex(), QByteArray("48656c6c6f2c20524152210a00000000"));
}

TEST(OwnCrypto, Sha256AgreesWithOpenSsl) {
    QRandomGenerator random(11);
    // Sizes run 0, 7, 14 up to 294. They include empty input and 56, the first length whose
    // padding needs a second 64-byte block.
    for (int size = 0; size < 300; size += 7) {
        SCOPED_TRACE(size);
        const QByteArray data = Random(size, random);
        unsigned char expected[SHA256_DIGEST_LENGTH];
        SHA256(U8(data), static_cast<std::size_t>(data.size()), expected);
        const Sha256::Digest whole = Sha256::Of(data.constData(), static_cast<std::size_t>(data.size()));
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), expected));
        Sha256 pieces;
        // Pieces of 5 bytes do not line up with the 64-byte block: the piece at 60 crosses its
        // end, so bytes must be kept between calls. The last piece is shorter (7 bytes go as 5 and
        // 2), and empty data reaches Finish() without any Add().
        for (qsizetype at = 0; at < data.size(); at += 5)
            pieces.Add(data.constData() + at, static_cast<std::size_t>(std::min<qsizetype>(5, data.size() - at)));
        const Sha256::Digest split = pieces.Finish();
        EXPECT_TRUE(std::equal(split.begin(), split.end(), expected));
    }
}
