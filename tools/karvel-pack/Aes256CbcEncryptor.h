#pragma once

#include <QByteArray>

namespace karvel::pack {

// AES-256-CBC as RAR 5.0 applies it to a member's data: the plain bytes are extended with zeros to a
// multiple of 16 and encrypted in one chain of their own; no cipher padding is added, so an empty
// input gives no block at all.
class Aes256CbcEncryptor {
public:
    static constexpr int kBlockSize = 16;
    static constexpr int kIvSize = 16;
    static constexpr qsizetype kMaxPlainSize = 0x7FFFFF00;  // OpenSSL counts in int

    static QByteArray Encrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain);
    static qsizetype PaddedSize(qsizetype plainSize) { return (plainSize + kBlockSize - 1) / kBlockSize * kBlockSize; }
};

}  // namespace karvel::pack
