#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace karvel {

// One member of a RAR 5 archive as its file header describes it.
struct Rar5StoredMember {
    QString name;  // as stored, "/" between folders
    bool isDir = false;
    std::int64_t dataOffset = 0;  // where its data area starts in the archive file
    std::int64_t dataSize = 0;    // bytes in the archive (the padded cipher text when encrypted)
    std::int64_t unpackedSize = 0;
    bool unixHost = false;  // then `attributes` is the file's st_mode
    std::uint64_t attributes = 0;
    bool hasMtime = false;
    std::uint32_t mtime = 0;  // Unix time in seconds
    bool hasCrc = false;
    std::uint32_t crc = 0;  // as stored: plain, or tweaked when `tweakedCrc`
    bool encrypted = false;
    bool tweakedCrc = false;
    bool hasCheck = false;
    int kdfCount = 0;
    QByteArray salt;   // 16 bytes
    QByteArray iv;     // 16 bytes
    QByteArray check;  // 12 bytes when hasCheck
};

// The member list of a RAR 5 archive whose members are all stored as they are (no compression),
// plain or encrypted with AES-256, with headers in the clear: what karvel-pack writes. Such an
// archive can be unpacked without the vendor's library (Rar5MemberUnpacker).
//
// Anything else, or anything not exactly as the format says, makes the directory "not usable" and
// is left to the vendor's library, which reports it as it always has: another format or version,
// compression, solid or split archives, encrypted headers, comments and other service blocks,
// links, hashes other than CRC32, a header whose CRC does not match, a data area past the end of the
// file, a missing end of archive.
class Rar5StoredDirectory {
public:
    // The member headers of the archive at `path`. Reads only the headers, not the data.
    static Rar5StoredDirectory Read(const QString& path);
    // The same from an archive held in memory.
    static Rar5StoredDirectory FromBytes(const QByteArray& bytes);

    bool Usable() const { return usable_; }
    const QString& Reason() const { return reason_; }  // why it is not usable
    const std::vector<Rar5StoredMember>& Members() const { return members_; }
    // The PBKDF2 rounds that unpacking every encrypted member costs: 2^KDF count for each distinct
    // salt and count.
    std::int64_t KeyDerivationRounds() const;

    // More members than this is not a package.
    static constexpr int kMaxMembers = 100000;

private:
    class Source;
    void Parse(Source& source);
    bool NotUsable(const QString& reason);

    bool usable_ = false;
    QString reason_;
    std::vector<Rar5StoredMember> members_;
};

}  // namespace karvel
