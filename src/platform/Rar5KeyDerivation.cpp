#include "platform/Rar5KeyDerivation.h"

#include <QStringView>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include "platform/GameError.h"

namespace karvel {

namespace {

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(Rar5KeyDerivation::kKeySize, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                     static_cast<int>(out.size()), reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1) throw EGameError(QStringLiteral("PBKDF2 key derivation failed"));
    return out;
}

}  // namespace

Rar5KeyDerivation::Rar5KeyDerivation(const QString& password, const QByteArray& salt, int kdfCount)
    : Rar5KeyDerivation(PasswordBytes(password), salt, kdfCount) {}

Rar5KeyDerivation::Rar5KeyDerivation(const QByteArray& bytes, const QByteArray& salt, int kdfCount)
    : kdfCount_(kdfCount) {
    if (salt.size() != kSaltSize) throw EGameError(QStringLiteral("a RAR 5 salt has 16 bytes"));
    if (kdfCount < 0 || kdfCount > kMaxKdfCount)
        throw EGameError(QStringLiteral("KDF count %1 is outside 0 to %2").arg(kdfCount).arg(kMaxKdfCount));
    const int n = 1 << kdfCount;
    aesKey_ = Pbkdf2Sha256(bytes, salt, n);
    hashKey_ = Pbkdf2Sha256(bytes, salt, n + 16);
    checkSource_ = Pbkdf2Sha256(bytes, salt, n + 32);
}

QByteArray Rar5KeyDerivation::CheckValue() const {
    QByteArray check(8, '\0');
    for (int i = 0; i < checkSource_.size(); ++i) check[i % 8] = static_cast<char>(check[i % 8] ^ checkSource_[i]);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(check.constData()), static_cast<size_t>(check.size()), digest);
    check.append(reinterpret_cast<const char*>(digest), 4);
    return check;
}

std::uint32_t Rar5KeyDerivation::TweakedCrc(std::uint32_t plainCrc) const {
    unsigned char crcBytes[4];
    for (int i = 0; i < 4; ++i) crcBytes[i] = static_cast<unsigned char>((plainCrc >> (8 * i)) & 0xFFu);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    if (!HMAC(EVP_sha256(), hashKey_.constData(), static_cast<int>(hashKey_.size()), crcBytes, sizeof crcBytes, mac,
              &macSize))
        throw EGameError(QStringLiteral("HMAC-SHA256 failed"));
    std::uint32_t folded = 0;
    for (unsigned int i = 0; i < macSize; ++i) folded ^= static_cast<std::uint32_t>(mac[i]) << (8 * (i % 4));
    return folded;
}

QByteArray Rar5KeyDerivation::PasswordBytes(const QString& password) {
    QStringView rest(password);
    qsizetype cut = 0;
    for (int chars = 0; chars < kMaxPasswordChars && cut < rest.size(); ++chars)
        cut += (rest[cut].isHighSurrogate() && cut + 1 < rest.size() && rest[cut + 1].isLowSurrogate()) ? 2 : 1;
    return rest.first(cut).toUtf8();
}

}  // namespace karvel
