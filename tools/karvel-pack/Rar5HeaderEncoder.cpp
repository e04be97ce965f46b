#include "Rar5HeaderEncoder.h"

#include "Crc32.h"
#include "PackError.h"

namespace karvel::pack {

namespace {
constexpr std::uint64_t kMaxHeaderSize = (1u << 21) - 1;  // what 3 vint bytes can hold
}

void Rar5HeaderEncoder::AppendVint(QByteArray& out, std::uint64_t value) {
    do {
        auto byte = static_cast<unsigned char>(value & 0x7Fu);
        value >>= 7;
        if (value != 0) byte |= 0x80u;
        out.append(static_cast<char>(byte));
    } while (value != 0);
}

void Rar5HeaderEncoder::AppendUint32(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

QByteArray Rar5HeaderEncoder::Block(const QByteArray& fields) {
    if (static_cast<std::uint64_t>(fields.size()) > kMaxHeaderSize)
        throw PackError(QStringLiteral("a RAR header of %1 bytes is too large").arg(fields.size()));
    QByteArray sized;
    AppendVint(sized, static_cast<std::uint64_t>(fields.size()));
    sized.append(fields);
    QByteArray block;
    AppendUint32(block, Crc32::Of(sized));
    block.append(sized);
    return block;
}

QByteArray Rar5HeaderEncoder::Signature() { return QByteArray(kSignature, kSignatureSize); }

QByteArray Rar5HeaderEncoder::MainHeader() {
    QByteArray fields;
    AppendVint(fields, kMainHeader);
    AppendVint(fields, 0);  // header flags
    AppendVint(fields, 0);  // archive flags
    return Block(fields);
}

QByteArray Rar5HeaderEncoder::EndHeader() {
    QByteArray fields;
    AppendVint(fields, kEndHeader);
    AppendVint(fields, 0);  // header flags
    AppendVint(fields, 0);  // end of archive flags: no volume follows
    return Block(fields);
}

}  // namespace karvel::pack
