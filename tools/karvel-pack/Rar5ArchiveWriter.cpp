#include "Rar5ArchiveWriter.h"

#include <QIODevice>
#include <openssl/rand.h>

#include "Aes256CbcEncryptor.h"
#include "Crc32.h"
#include "PackError.h"
#include "Rar5HeaderEncoder.h"

namespace karvel::pack {

namespace {

using E = Rar5HeaderEncoder;

constexpr std::uint8_t kFileHasMtime = 0x02;
constexpr std::uint8_t kFileHasCrc = 0x04;
constexpr std::uint8_t kHostUnix = 1;
constexpr std::uint8_t kExtraFileEncryption = 0x01;
constexpr std::uint8_t kEncryptionAes256 = 0;
constexpr std::uint8_t kEncryptionHasCheck = 0x01;
constexpr std::uint8_t kEncryptionTweakedCrc = 0x02;

}  // namespace

Rar5ArchiveWriter::Rar5ArchiveWriter(QIODevice& out, const QString& password)
    : Rar5ArchiveWriter(out, password, Options{}) {}

Rar5ArchiveWriter::Rar5ArchiveWriter(QIODevice& out, const QString& password, Options options)
    : out_(out), options_(std::move(options)) {
    if (!options_.random) options_.random = &Rar5ArchiveWriter::SecureRandom;
    if (password.isEmpty()) throw PackError(QStringLiteral("the password is empty"));
    salt_ = options_.random(Rar5KeyDerivation::kSaltSize);
    keys_.emplace(password, salt_, options_.kdfCount);
    Write(E::Signature() + E::MainHeader());
}

void Rar5ArchiveWriter::AddFile(const QString& name, const QByteArray& data, std::uint32_t mtime, std::uint32_t mode) {
    if (finished_) throw PackError(QStringLiteral("the archive is already finished"));
    if (const auto problem = NameProblem(name)) throw PackError(*problem);
    const QByteArray iv = options_.random(Aes256CbcEncryptor::kIvSize);
    const QByteArray encrypted = Aes256CbcEncryptor::Encrypt(keys_->AesKey(), iv, data);
    const std::uint32_t crc = Crc32::Of(data);
    const std::uint32_t storedCrc = options_.tweakedChecksums ? keys_->TweakedCrc(crc) : crc;
    Write(FileHeader(name.toUtf8(), data.size(), encrypted.size(), mtime, mode, storedCrc, iv));
    Write(encrypted);
    ++members_;
}

void Rar5ArchiveWriter::Finish() {
    if (finished_) return;
    Write(E::EndHeader());
    finished_ = true;
}

QByteArray Rar5ArchiveWriter::FileHeader(const QByteArray& name, qsizetype plainSize, qsizetype dataSize,
                                         std::uint32_t mtime, std::uint32_t mode, std::uint32_t storedCrc,
                                         const QByteArray& iv) const {
    QByteArray record;
    E::AppendVint(record, kExtraFileEncryption);
    E::AppendVint(record, kEncryptionAes256);
    E::AppendVint(record, kEncryptionHasCheck | (options_.tweakedChecksums ? kEncryptionTweakedCrc : 0));
    record.append(static_cast<char>(keys_->KdfCount()));
    record.append(salt_);
    record.append(iv);
    record.append(keys_->CheckValue());
    QByteArray extra;
    E::AppendVint(extra, static_cast<std::uint64_t>(record.size()));
    extra.append(record);

    QByteArray fields;
    E::AppendVint(fields, E::kFileHeader);
    E::AppendVint(fields, E::kHasExtraArea | E::kHasDataArea);
    E::AppendVint(fields, static_cast<std::uint64_t>(extra.size()));
    E::AppendVint(fields, static_cast<std::uint64_t>(dataSize));
    E::AppendVint(fields, kFileHasMtime | kFileHasCrc);
    E::AppendVint(fields, static_cast<std::uint64_t>(plainSize));
    E::AppendVint(fields, mode);
    E::AppendUint32(fields, mtime);
    E::AppendUint32(fields, storedCrc);
    E::AppendVint(fields, 0);  // compression information: version 0, not solid, store
    E::AppendVint(fields, kHostUnix);
    E::AppendVint(fields, static_cast<std::uint64_t>(name.size()));
    fields.append(name);
    fields.append(extra);
    return E::Block(fields);
}

void Rar5ArchiveWriter::Write(const QByteArray& bytes) {
    if (out_.write(bytes) != bytes.size())
        throw PackError(QStringLiteral("cannot write the archive: %1").arg(out_.errorString()));
}

QByteArray Rar5ArchiveWriter::SecureRandom(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw PackError(QStringLiteral("the random generator failed"));
    return bytes;
}

std::optional<QString> Rar5ArchiveWriter::NameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("a member name is empty");
    if (name.startsWith(QLatin1Char('/'))) return QStringLiteral("the member name %1 is absolute").arg(name);
    if (name.contains(QLatin1Char('\\'))) return QStringLiteral("the member name %1 holds a backslash").arg(name);
    for (const QString& step : name.split(QLatin1Char('/'))) {
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return QStringLiteral("the member name %1 has an empty, \".\" or \"..\" step").arg(name);
    }
    if (name.toUtf8().size() > kMaxNameBytes) return QStringLiteral("the member name %1 is too long").arg(name);
    return std::nullopt;
}

}  // namespace karvel::pack
