#include "platform/Rar5StoredDirectory.h"

#include <QFile>
#include <cerrno>
#include <set>
#include <unistd.h>
#include <zlib.h>

namespace karvel {

namespace {

constexpr char kSignature[] = "Rar!\x1a\x07\x01\x00";
constexpr int kSignatureSize = 8;
constexpr std::int64_t kMaxHeaderSize = (1 << 21) - 1;  // what a 3-byte size vint holds; unrar refuses longer
constexpr int kMaxNameBytes = 4096;
constexpr std::int64_t kMaxValue = std::int64_t{1} << 62;

enum : std::uint64_t {
    kMainHeader = 1,
    kFileHeader = 2,
    kServiceHeader = 3,
    kEncryptionHeader = 4,
    kEndHeader = 5,
};
constexpr std::uint64_t kHasExtra = 0x01, kHasData = 0x02, kSkipIfUnknown = 0x04;
constexpr std::uint64_t kFileIsDir = 0x01, kFileHasMtime = 0x02, kFileHasCrc = 0x04;
constexpr std::uint64_t kCompressionMethod = 0x0380, kCompressionSolid = 0x0040;
constexpr std::uint64_t kRecordEncryption = 1, kRecordTime = 3, kRecordUnixOwner = 6;
constexpr std::uint64_t kEncryptionHasCheck = 0x01, kEncryptionTweaked = 0x02;
constexpr std::uint64_t kEndNotLastVolume = 0x01;

// Reads the fields of one header, never past its end.
class Cursor {
public:
    Cursor(const char* data, std::int64_t size) : data_(data), size_(size) {}
    bool Vint(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos_ >= size_) return false;
            const auto byte = static_cast<unsigned char>(data_[pos_++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value <= static_cast<std::uint64_t>(kMaxValue);
        }
        return false;
    }
    bool U32(std::uint32_t& value) {
        if (size_ - pos_ < 4) return false;
        value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data_[pos_ + i]);
        pos_ += 4;
        return true;
    }
    bool Bytes(std::int64_t count, QByteArray& out) {
        if (count < 0 || size_ - pos_ < count) return false;
        out = QByteArray(data_ + pos_, static_cast<qsizetype>(count));
        pos_ += count;
        return true;
    }
    std::int64_t Pos() const { return pos_; }
    std::int64_t Size() const { return size_; }

private:
    const char* data_;
    std::int64_t size_;
    std::int64_t pos_ = 0;
};

bool IsCleanUtf8(const QByteArray& bytes, QString& text) {
    if (bytes.contains('\0')) return false;
    text = QString::fromUtf8(bytes);
    return text.toUtf8() == bytes;  // no replacement characters slipped in
}

}  // namespace

// The archive's bytes: a file read at offsets, or memory.
class Rar5StoredDirectory::Source {
public:
    explicit Source(const QByteArray& bytes) : bytes_(&bytes), size_(bytes.size()) {}
    explicit Source(const QString& path) : file_(path) {
        if (file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) size_ = file_.size();
        else size_ = -1;
    }
    std::int64_t Size() const { return size_; }
    // Up to `count` bytes at `offset`; fewer only at the end of the archive.
    QByteArray Read(std::int64_t offset, std::int64_t count) {
        if (offset < 0 || count <= 0 || offset >= size_) return {};
        count = std::min(count, size_ - offset);
        if (bytes_) return bytes_->mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(count));
        QByteArray out(static_cast<qsizetype>(count), Qt::Uninitialized);
        std::int64_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(file_.handle(), out.data() + done, static_cast<size_t>(count - done),
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += got;
        }
        out.truncate(static_cast<qsizetype>(done));
        return out;
    }

private:
    const QByteArray* bytes_ = nullptr;
    QFile file_;
    std::int64_t size_ = -1;
};

Rar5StoredDirectory Rar5StoredDirectory::Read(const QString& path) {
    Rar5StoredDirectory directory;
    Source source(path);
    if (source.Size() < 0) directory.NotUsable(QStringLiteral("cannot open the archive"));
    else directory.Parse(source);
    return directory;
}

Rar5StoredDirectory Rar5StoredDirectory::FromBytes(const QByteArray& bytes) {
    Rar5StoredDirectory directory;
    Source source(bytes);
    directory.Parse(source);
    return directory;
}

std::int64_t Rar5StoredDirectory::KeyDerivationRounds() const {
    std::set<QByteArray> seen;
    std::int64_t rounds = 0;
    for (const Rar5StoredMember& member : members_) {
        if (!member.encrypted) continue;
        QByteArray id = member.salt;
        id.append(static_cast<char>(member.kdfCount));
        if (seen.insert(id).second) rounds += std::int64_t{1} << member.kdfCount;
    }
    return rounds;
}

bool Rar5StoredDirectory::NotUsable(const QString& reason) {
    usable_ = false;
    reason_ = reason;
    members_.clear();
    return false;
}

void Rar5StoredDirectory::Parse(Source& source) {
    const std::int64_t size = source.Size();
    if (source.Read(0, kSignatureSize) != QByteArray(kSignature, kSignatureSize)) {
        NotUsable(QStringLiteral("not a RAR 5 archive"));
        return;
    }
    bool sawMain = false;
    std::int64_t pos = kSignatureSize;
    for (;;) {
        // The CRC32, then the header size as a vint of at most 3 bytes, then that many bytes.
        const QByteArray head = source.Read(pos, 7);
        if (head.size() < 5) {
            NotUsable(QStringLiteral("no end of archive"));
            return;
        }
        Cursor sizeField(head.constData() + 4, head.size() - 4);
        std::uint64_t headerSize = 0;
        if (!sizeField.Vint(headerSize) || sizeField.Pos() > 3 || headerSize == 0 ||
            headerSize > static_cast<std::uint64_t>(kMaxHeaderSize)) {
            NotUsable(QStringLiteral("a header size the format does not allow"));
            return;
        }
        const std::int64_t sizeBytes = sizeField.Pos();
        const QByteArray block = source.Read(pos + 4, sizeBytes + static_cast<std::int64_t>(headerSize));
        if (block.size() != sizeBytes + static_cast<std::int64_t>(headerSize)) {
            NotUsable(QStringLiteral("a header past the end of the archive"));
            return;
        }
        std::uint32_t storedCrc = 0;
        Cursor(head.constData(), 4).U32(storedCrc);
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(block.constData()), static_cast<uInt>(block.size())));
        if (crc != storedCrc) {
            NotUsable(QStringLiteral("a header whose CRC does not match"));
            return;
        }
        Cursor c(block.constData() + sizeBytes, static_cast<std::int64_t>(headerSize));
        std::uint64_t type = 0, flags = 0, extraSize = 0, dataSize = 0;
        if (!c.Vint(type) || !c.Vint(flags) || (flags & ~(kHasExtra | kHasData | kSkipIfUnknown)) ||
            ((flags & kHasExtra) && !c.Vint(extraSize)) || ((flags & kHasData) && !c.Vint(dataSize)) ||
            extraSize > static_cast<std::uint64_t>(c.Size() - c.Pos())) {
            NotUsable(QStringLiteral("a damaged header"));
            return;
        }
        const std::int64_t dataOffset = pos + 4 + sizeBytes + static_cast<std::int64_t>(headerSize);
        if (static_cast<std::int64_t>(dataSize) > size - dataOffset) {
            NotUsable(QStringLiteral("a data area past the end of the archive"));
            return;
        }
        const std::int64_t extraStart = c.Size() - static_cast<std::int64_t>(extraSize);

        if (type == kMainHeader) {
            std::uint64_t archiveFlags = 0;
            if (sawMain || !members_.empty() || !c.Vint(archiveFlags) || archiveFlags != 0 || dataSize != 0 ||
                c.Pos() > extraStart) {
                NotUsable(QStringLiteral("a main header this reader leaves to the library"));
                return;
            }
            sawMain = true;
        } else if (type == kFileHeader) {
            if (!sawMain) {
                NotUsable(QStringLiteral("a member before the main header"));
                return;
            }
            if (static_cast<int>(members_.size()) >= kMaxMembers) {
                NotUsable(QStringLiteral("too many members"));
                return;
            }
            Rar5StoredMember member;
            std::uint64_t fileFlags = 0, unpacked = 0, attributes = 0, compression = 0, host = 0, nameLength = 0;
            QByteArray name;
            if (!c.Vint(fileFlags) || (fileFlags & ~(kFileIsDir | kFileHasMtime | kFileHasCrc)) || !c.Vint(unpacked) ||
                !c.Vint(attributes) || ((fileFlags & kFileHasMtime) && !c.U32(member.mtime)) ||
                ((fileFlags & kFileHasCrc) && !c.U32(member.crc)) || !c.Vint(compression) || !c.Vint(host) ||
                !c.Vint(nameLength) || nameLength == 0 || nameLength > kMaxNameBytes ||
                !c.Bytes(static_cast<std::int64_t>(nameLength), name) || c.Pos() != extraStart) {
                NotUsable(QStringLiteral("a file header this reader leaves to the library"));
                return;
            }
            if ((compression & (kCompressionMethod | kCompressionSolid)) || host > 1 ||
                !IsCleanUtf8(name, member.name)) {
                NotUsable(QStringLiteral("a compressed, solid or foreign member"));
                return;
            }
            member.isDir = (fileFlags & kFileIsDir) != 0;
            member.hasCrc = (fileFlags & kFileHasCrc) != 0;
            member.hasMtime = (fileFlags & kFileHasMtime) != 0;
            member.unixHost = host == 1;
            member.attributes = attributes;
            member.unpackedSize = static_cast<std::int64_t>(unpacked);
            member.dataOffset = dataOffset;
            member.dataSize = static_cast<std::int64_t>(dataSize);
            while (c.Pos() < c.Size()) {
                std::uint64_t recordSize = 0, recordType = 0;
                if (!c.Vint(recordSize) || recordSize == 0 ||
                    recordSize > static_cast<std::uint64_t>(c.Size() - c.Pos())) {
                    NotUsable(QStringLiteral("a damaged extra record"));
                    return;
                }
                const std::int64_t recordEnd = c.Pos() + static_cast<std::int64_t>(recordSize);
                if (!c.Vint(recordType) || c.Pos() > recordEnd) {
                    NotUsable(QStringLiteral("a damaged extra record"));
                    return;
                }
                if (recordType == kRecordEncryption) {
                    std::uint64_t version = 0, encryptionFlags = 0;
                    QByteArray kdf;
                    Cursor r(block.constData() + sizeBytes + c.Pos(), recordEnd - c.Pos());
                    if (member.encrypted || !r.Vint(version) || version != 0 || !r.Vint(encryptionFlags) ||
                        (encryptionFlags & ~(kEncryptionHasCheck | kEncryptionTweaked)) || !r.Bytes(1, kdf) ||
                        static_cast<unsigned char>(kdf[0]) > 24 || !r.Bytes(16, member.salt) ||
                        !r.Bytes(16, member.iv) ||
                        ((encryptionFlags & kEncryptionHasCheck) && !r.Bytes(12, member.check)) ||
                        r.Pos() != r.Size()) {
                        NotUsable(QStringLiteral("an encryption this reader leaves to the library"));
                        return;
                    }
                    member.encrypted = true;
                    member.kdfCount = static_cast<unsigned char>(kdf[0]);
                    member.hasCheck = (encryptionFlags & kEncryptionHasCheck) != 0;
                    member.tweakedCrc = (encryptionFlags & kEncryptionTweaked) != 0;
                } else if (recordType != kRecordTime && recordType != kRecordUnixOwner) {
                    // Hashes, versions, links, service data: the library's business.
                    NotUsable(QStringLiteral("an extra record of type %1").arg(recordType));
                    return;
                }
                QByteArray skipped;
                c.Bytes(recordEnd - c.Pos(), skipped);
            }
            const std::int64_t padded = (member.unpackedSize + 15) / 16 * 16;
            const bool fits = member.isDir       ? (member.dataSize == 0 && !member.encrypted)
                              : member.encrypted ? member.dataSize % 16 == 0 && member.dataSize >= padded
                                                 : member.dataSize == member.unpackedSize;
            if (!fits) {
                NotUsable(QStringLiteral("a member whose sizes do not agree"));
                return;
            }
            members_.push_back(std::move(member));
        } else if (type == kEndHeader) {
            std::uint64_t endFlags = 0;
            if (!sawMain || !c.Vint(endFlags) || (endFlags & kEndNotLastVolume)) {
                NotUsable(QStringLiteral("an end header this reader leaves to the library"));
                return;
            }
            usable_ = true;
            return;
        } else {
            // Service blocks (comments, quick open, recovery), encrypted headers, unknown kinds.
            NotUsable(QStringLiteral("a block of type %1").arg(type));
            return;
        }
        pos = dataOffset + static_cast<std::int64_t>(dataSize);
    }
}

}  // namespace karvel
