#include "Aes256CbcEncryptor.h"

#include <memory>
#include <openssl/evp.h>

#include "PackError.h"

namespace karvel::pack {

QByteArray Aes256CbcEncryptor::Encrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain) {
    if (key.size() != 32 || iv.size() != kIvSize)
        throw PackError(QStringLiteral("AES-256 needs a 32-byte key and a 16-byte IV"));
    if (plain.isEmpty()) return {};
    if (plain.size() > kMaxPlainSize)
        throw PackError(QStringLiteral("a member of %1 bytes is too large").arg(plain.size()));
    QByteArray padded = plain;
    padded.append(PaddedSize(plain.size()) - plain.size(), '\0');

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(padded.size(), Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(padded.constData());
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    const bool ok = ctx &&
                    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key.constData()),
                                       reinterpret_cast<const unsigned char*>(iv.constData())) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), dst, &written, in, static_cast<int>(padded.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx.get(), dst + written, &finalWritten) == 1;
    if (!ok || written + finalWritten != padded.size())
        throw PackError(QStringLiteral("AES-256-CBC encryption failed"));
    return out;
}

}  // namespace karvel::pack
