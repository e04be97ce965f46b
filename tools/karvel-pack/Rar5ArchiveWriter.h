#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Rar5KeyDerivation.h"

class QIODevice;

namespace karvel::pack {

// Writes a RAR 5.0 archive whose members are stored (method 0) and whose file data are encrypted
// with AES-256 under one password; headers stay plain, so anyone can list the names. One salt for
// the archive (the keys are derived once), a fresh IV for every member, a password check value so
// that unrar tells a wrong password from damage. The signature and main header are written by the
// constructor, each AddFile writes one member, Finish writes the end header.
class Rar5ArchiveWriter {
public:
    using ByteSource = std::function<QByteArray(int count)>;

    struct Options {
        int kdfCount = Rar5KeyDerivation::kDefaultKdfCount;
        // Store HMAC-tweaked checksums ("CRC32 MAC") instead of plain CRC32s, which would let anyone
        // who lists the archive guess the content of a short member.
        bool tweakedChecksums = true;
        ByteSource random;  // salt, then IVs; empty: OpenSSL's generator
    };

    static constexpr std::uint32_t kRegularFileMode = 0100644;
    static constexpr int kMaxNameBytes = 1023;  // what the reader's header record holds

    Rar5ArchiveWriter(QIODevice& out, const QString& password);
    Rar5ArchiveWriter(QIODevice& out, const QString& password, Options options);

    // `name` is relative, with "/" between folders; `mode` is the full st_mode of a Unix host.
    void AddFile(const QString& name, const QByteArray& data, std::uint32_t mtime,
                 std::uint32_t mode = kRegularFileMode);
    void Finish();

    int MemberCount() const { return members_; }

    static QByteArray SecureRandom(int count);
    // Names that the game's reader would refuse: empty, absolute, with "." or ".." steps, empty
    // steps or backslashes, or longer than kMaxNameBytes.
    static std::optional<QString> NameProblem(const QString& name);

private:
    void Write(const QByteArray& bytes);
    QByteArray FileHeader(const QByteArray& name, qsizetype plainSize, qsizetype dataSize, std::uint32_t mtime,
                          std::uint32_t mode, std::uint32_t storedCrc, const QByteArray& iv) const;

    QIODevice& out_;
    Options options_;
    QByteArray salt_;
    std::optional<Rar5KeyDerivation> keys_;
    int members_ = 0;
    bool finished_ = false;
};

}  // namespace karvel::pack
