#include "platform/Rar5KeyDerivation.h"

#include <QStringView>
#include <cstring>

#include "platform/GameError.h"
#include "platform/Sha256.h"

namespace karvel {

namespace {

// HMAC-SHA256 (RFC 2104) with the key's two padded blocks hashed once.
class HmacSha256 {
public:
    explicit HmacSha256(const QByteArray& key) {
        std::uint8_t block[64] = {};
        if (key.size() > 64) {
            const Sha256::Digest digest = Sha256::Of(key.constData(), static_cast<std::size_t>(key.size()));
            std::memcpy(block, digest.data(), digest.size());
        } else {
            std::memcpy(block, key.constData(), static_cast<std::size_t>(key.size()));
        }
        std::uint8_t inner[64], outer[64];
        for (int i = 0; i < 64; ++i) {
            inner[i] = block[i] ^ 0x36;
            outer[i] = block[i] ^ 0x5c;
        }
        inner_.Add(inner, sizeof inner);
        outer_.Add(outer, sizeof outer);
    }
    Sha256::Digest Of(const void* data, std::size_t size) const {
        Sha256 inner = inner_;
        inner.Add(data, size);
        const Sha256::Digest digest = inner.Finish();
        Sha256 outer = outer_;
        outer.Add(digest.data(), digest.size());
        return outer.Finish();
    }

private:
    Sha256 inner_;
    Sha256 outer_;
};

QByteArray Bytes(const Sha256::Digest& digest) {
    return QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(digest.size()));
}

}  // namespace

Rar5KeyDerivation::Rar5KeyDerivation(const QString& password, const QByteArray& salt, int kdfCount)
    : Rar5KeyDerivation(PasswordBytes(password), salt, kdfCount) {}

Rar5KeyDerivation::Rar5KeyDerivation(const QByteArray& bytes, const QByteArray& salt, int kdfCount)
    : kdfCount_(kdfCount) {
    if (salt.size() != kSaltSize) throw EGameError(QStringLiteral("a RAR 5 salt has 16 bytes"));
    if (kdfCount < 0 || kdfCount > kMaxKdfCount)
        throw EGameError(QStringLiteral("KDF count %1 is outside 0 to %2").arg(kdfCount).arg(kMaxKdfCount));
    // PBKDF2-HMAC-SHA256, one block, read after n, n + 16 and n + 32 rounds of one chain.
    const int n = 1 << kdfCount;
    const HmacSha256 mac(bytes);
    QByteArray first = salt;
    first.append("\0\0\0\1", 4);
    Sha256::Digest u = mac.Of(first.constData(), static_cast<std::size_t>(first.size()));
    Sha256::Digest sum = u;
    for (int round = 1; round <= n + 32; ++round) {
        if (round > 1) {
            u = mac.Of(u.data(), u.size());
            for (std::size_t i = 0; i < sum.size(); ++i) sum[i] ^= u[i];
        }
        if (round == n) aesKey_ = Bytes(sum);
        if (round == n + 16) hashKey_ = Bytes(sum);
        if (round == n + 32) checkSource_ = Bytes(sum);
    }
}

QByteArray Rar5KeyDerivation::CheckValue() const {
    QByteArray check(8, '\0');
    for (int i = 0; i < checkSource_.size(); ++i) check[i % 8] = static_cast<char>(check[i % 8] ^ checkSource_[i]);
    const Sha256::Digest digest = Sha256::Of(check.constData(), 8);
    check.append(reinterpret_cast<const char*>(digest.data()), 4);
    return check;
}

std::uint32_t Rar5KeyDerivation::TweakedCrc(std::uint32_t plainCrc) const {
    unsigned char crcBytes[4];
    for (int i = 0; i < 4; ++i) crcBytes[i] = static_cast<unsigned char>((plainCrc >> (8 * i)) & 0xFFu);
    const Sha256::Digest mac = HmacSha256(hashKey_).Of(crcBytes, sizeof crcBytes);
    std::uint32_t folded = 0;
    for (std::size_t i = 0; i < mac.size(); ++i) folded ^= static_cast<std::uint32_t>(mac[i]) << (8 * (i % 4));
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
