#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace karvel {

// The keys that RAR 5.0 derives from a password and a salt: one PBKDF2-HMAC-SHA256 chain read after
// n, n + 16 and n + 32 rounds (n = 2^kdfCount) gives the AES key, the key of the tweaked checksums
// and the source of the password check value.
class Rar5KeyDerivation {
public:
    static constexpr int kSaltSize = 16;
    static constexpr int kKeySize = 32;
    static constexpr int kCheckValueSize = 12;
    static constexpr int kDefaultKdfCount = 15;
    static constexpr int kMaxKdfCount = 24;        // unrar refuses more
    static constexpr int kMaxPasswordChars = 127;  // unrar reads no further

    // Throws EGameError for a salt that is not 16 bytes or a KDF count outside 0 to kMaxKdfCount.
    Rar5KeyDerivation(const QString& password, const QByteArray& salt, int kdfCount = kDefaultKdfCount);
    // The same from the password's bytes as unrar keys them (PasswordBytes).
    Rar5KeyDerivation(const QByteArray& passwordBytes, const QByteArray& salt, int kdfCount);

    const QByteArray& AesKey() const { return aesKey_; }
    const QByteArray& HashKey() const { return hashKey_; }
    const QByteArray& CheckSource() const { return checkSource_; }
    int KdfCount() const { return kdfCount_; }

    // 8 bytes of the check source folded by XOR, then the first 4 bytes of their SHA-256.
    QByteArray CheckValue() const;

    // The checksum stored in place of the plain CRC32 when the record's MAC flag is set: HMAC-SHA256
    // keyed with the hash key over the CRC's 4 little-endian bytes, folded to 32 bits by XOR.
    std::uint32_t TweakedCrc(std::uint32_t plainCrc) const;

    // The password as unrar keys it: UTF-8 of its first 127 code points.
    static QByteArray PasswordBytes(const QString& password);

private:
    int kdfCount_;
    QByteArray aesKey_;
    QByteArray hashKey_;
    QByteArray checkSource_;
};

}  // namespace karvel
