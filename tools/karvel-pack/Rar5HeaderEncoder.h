#pragma once

#include <QByteArray>
#include <cstdint>

namespace karvel::pack {

// The byte-level encodings of RAR 5.0 headers: variable-length integers, little-endian words and the
// general block frame (header CRC32 and header size around the type-specific fields).
class Rar5HeaderEncoder {
public:
    static constexpr char kSignature[] = "Rar!\x1a\x07\x01\x00";  // 8 bytes, the literal's terminator aside
    static constexpr int kSignatureSize = 8;

    enum HeaderType : std::uint8_t { kMainHeader = 1, kFileHeader = 2, kEndHeader = 5 };
    enum HeaderFlag : std::uint8_t { kHasExtraArea = 0x01, kHasDataArea = 0x02 };

    // 7 bits per byte, least significant group first, minimal length.
    static void AppendVint(QByteArray& out, std::uint64_t value);
    static void AppendUint32(QByteArray& out, std::uint32_t value);

    // Frames `fields` (from the header type up to the end of the extra area) as a complete block:
    // CRC32 over the size vint and the fields, then the size vint, then the fields. unrar refuses a
    // header size vint of more than 3 bytes, so a larger header throws PackError.
    static QByteArray Block(const QByteArray& fields);

    static QByteArray Signature();
    static QByteArray MainHeader();  // not a volume, not solid, no recovery record, not locked
    static QByteArray EndHeader();   // the last volume
};

}  // namespace karvel::pack
