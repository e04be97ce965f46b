#include "platform/Rar5MemberUnpacker.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/Aes256CbcDecryptor.h"
#include "platform/Rar5KeyDerivation.h"
#include "platform/Sha256.h"

namespace karvel {

namespace {

constexpr std::size_t kChunk = 64 * 1024;  // per thread of a parallel unpacking, twice

bool ReadAt(int fd, char* data, std::int64_t count, std::int64_t offset) {
    while (count > 0) {
        const ssize_t got = ::pread(fd, data, static_cast<size_t>(count), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        count -= got;
        offset += got;
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::int64_t count) {
    while (count > 0) {
        const ssize_t done = ::write(fd, data, static_cast<size_t>(count));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        count -= done;
    }
    return true;
}

// The vendor's library ignores a check value whose last 4 bytes are not the SHA-256 of its first 8.
bool CheckValueIsSound(const QByteArray& check) {
    const Sha256::Digest digest = Sha256::Of(check.constData(), 8);
    return std::equal(digest.begin(), digest.begin() + 4,
                      reinterpret_cast<const unsigned char*>(check.constData()) + 8);
}

}  // namespace

Rar5MemberUnpacker::Rar5MemberUnpacker(const QString& archivePath)
    : fd_(::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC)) {}

Rar5MemberUnpacker::~Rar5MemberUnpacker() {
    if (fd_ >= 0) ::close(fd_);
}

Rar5MemberUnpacker::Keys::Keys() = default;
Rar5MemberUnpacker::Keys::~Keys() = default;

const Rar5KeyDerivation* Rar5MemberUnpacker::Keys::For(const Rar5StoredMember& member, const QString& password) {
    if (!member.encrypted || password.isEmpty()) return nullptr;
    const QByteArray bytes = Rar5KeyDerivation::PasswordBytes(password);
    QByteArray id = member.salt;
    id.append(static_cast<char>(member.kdfCount));
    id.append(bytes);
    auto& keys = derived_[id];
    if (!keys) keys = std::make_unique<Rar5KeyDerivation>(bytes, member.salt, member.kdfCount);
    return keys.get();
}

Rar5MemberUnpacker::Outcome Rar5MemberUnpacker::Unpack(const Rar5StoredMember& member, const Rar5KeyDerivation* keys,
                                                       const QString& dest) {
    if (fd_ < 0) return Outcome::ReadError;
    if (member.encrypted) {
        if (!keys) return Outcome::MissingPassword;
        if (member.hasCheck && CheckValueIsSound(member.check)) {
            QByteArray folded(8, '\0');
            const QByteArray& source = keys->CheckSource();
            for (int i = 0; i < source.size(); ++i) folded[i % 8] = static_cast<char>(folded[i % 8] ^ source[i]);
            if (folded != member.check.left(8)) return Outcome::WrongPassword;
        }
    }
    const QByteArray path = QFile::encodeName(dest);
    const int out = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (out < 0) return Outcome::CannotCreate;
    Outcome outcome = Copy(member, keys, out);
    if (outcome == Outcome::Ok) {
        // The mode and time the member was packed with, as the vendor's library restores them
        // (set-id and sticky bits aside).
        if (member.unixHost) ::fchmod(out, static_cast<mode_t>(member.attributes & 0777));
        if (member.hasMtime) {
            const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(member.mtime), 0}};
            ::futimens(out, times);
        }
    }
    if (::close(out) != 0 && outcome == Outcome::Ok) outcome = Outcome::CannotWrite;
    if (outcome != Outcome::Ok) ::unlink(path.constData());
    return outcome;
}

Rar5MemberUnpacker::Outcome Rar5MemberUnpacker::Copy(const Rar5StoredMember& member, const Rar5KeyDerivation* keys,
                                                     int out) {
    std::optional<Aes256CbcDecryptor> cipher;
    if (keys)
        cipher.emplace(reinterpret_cast<const std::uint8_t*>(keys->AesKey().constData()),
                       reinterpret_cast<const std::uint8_t*>(member.iv.constData()));
    // Only the blocks that hold plain bytes are read; a spare block after them is ignored, as the
    // vendor's library ignores it.
    const std::int64_t stored = keys ? (member.unpackedSize + 15) / 16 * 16 : member.unpackedSize;
    const std::size_t chunk =
        static_cast<std::size_t>(std::min<std::int64_t>(kChunk, std::max<std::int64_t>(stored, 16)));
    in_.resize(chunk);
    plain_.resize(chunk);
    uLong crc = crc32(0, nullptr, 0);
    std::int64_t done = 0;
    std::int64_t left = member.unpackedSize;
    while (done < stored) {
        const std::int64_t count = std::min<std::int64_t>(static_cast<std::int64_t>(chunk), stored - done);
        if (!ReadAt(fd_, in_.data(), count, member.dataOffset + done)) return Outcome::ReadError;
        const char* bytes = in_.data();
        if (cipher) {
            cipher->Decrypt(reinterpret_cast<const std::uint8_t*>(in_.data()),
                            reinterpret_cast<std::uint8_t*>(plain_.data()),
                            static_cast<std::size_t>(count / Aes256CbcDecryptor::kBlockSize));
            bytes = plain_.data();
        }
        const std::int64_t keep = std::min(count, left);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(keep));
        if (!WriteAll(out, bytes, keep)) return Outcome::CannotWrite;
        left -= keep;
        done += count;
    }
    if (member.hasCrc) {
        const auto plain = static_cast<std::uint32_t>(crc);
        const std::uint32_t expected = member.tweakedCrc && keys ? keys->TweakedCrc(plain) : plain;
        if (expected != member.crc) return Outcome::BadData;
    }
    return Outcome::Ok;
}

}  // namespace karvel
