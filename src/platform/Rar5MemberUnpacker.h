#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "platform/Rar5StoredDirectory.h"

namespace karvel {

class Rar5KeyDerivation;

// Unpacks the stored members of a usable Rar5StoredDirectory from its archive file: AES-256-CBC
// with the processor's AES instructions (Aes256CbcDecryptor), each member checked against its
// CRC32 (plain or tweaked), a wrong password told by the member's check value, as the vendor's
// library tells them. One object per thread; the keys (Keys) may be shared between threads once
// derived.
class Rar5MemberUnpacker {
public:
    enum class Outcome {
        Ok,
        WrongPassword,    // the check value says so
        MissingPassword,  // encrypted, and no password given
        BadData,          // the checksum does not match: damaged, or a wrong password without a check value
        ReadError,        // the archive could not be read
        CannotCreate,     // the output file could not be created
        CannotWrite,      // or not written
    };

    explicit Rar5MemberUnpacker(const QString& archivePath);
    ~Rar5MemberUnpacker();
    Rar5MemberUnpacker(const Rar5MemberUnpacker&) = delete;
    Rar5MemberUnpacker& operator=(const Rar5MemberUnpacker&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // The keys of encrypted members, derived once per password, salt and KDF count.
    class Keys {
    public:
        Keys();
        ~Keys();
        // Null for a member that is not encrypted or an empty password.
        const Rar5KeyDerivation* For(const Rar5StoredMember& member, const QString& password);

    private:
        std::map<QByteArray, std::unique_ptr<Rar5KeyDerivation>> derived_;
    };

    // Writes the member's plain bytes to `dest` (created or replaced, never followed if it is a
    // link). `keys`: Keys::For the member and its password. On any outcome but Ok the file is
    // removed again.
    Outcome Unpack(const Rar5StoredMember& member, const Rar5KeyDerivation* keys, const QString& dest);

private:
    Outcome Copy(const Rar5StoredMember& member, const Rar5KeyDerivation* keys, int out);

    int fd_ = -1;
    std::vector<char> in_;
    std::vector<char> plain_;
};

}  // namespace karvel
