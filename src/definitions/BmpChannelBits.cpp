#include "definitions/BmpChannelBits.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace karvel {

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kInfoHeaderSize = 40;
constexpr qint64 kCoreHeaderSize = 12;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

std::uint32_t Le(const QByteArray& b, qint64 at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

int MaskBits(std::uint32_t mask) { return std::min(std::popcount(mask), 8); }

}  // namespace

// The masks of a bit-field file follow a 40-byte header and sit at the same place in the longer ones.
static_assert(kBmpChannelHeaderSize == kFileHeaderSize + kInfoHeaderSize + 12);

TChannelBits BmpChannelBits(const QByteArray& head) {
    if (head.size() < kFileHeaderSize + kCoreHeaderSize || head[0] != 'B' || head[1] != 'M') return {};
    const std::uint32_t infoSize = Le(head, kFileHeaderSize, 4);
    if (infoSize < kInfoHeaderSize || head.size() < kFileHeaderSize + kInfoHeaderSize)
        return {};  // the old core header knows no 16-bit pixels
    const std::uint32_t bitCount = Le(head, kFileHeaderSize + 14, 2);
    const std::uint32_t compression = Le(head, kFileHeaderSize + 16, 4);
    const bool bitFields = compression == kBitFields || compression == kAlphaBitFields;
    if (bitFields && (bitCount == 16 || bitCount == 32)) {
        if (head.size() < kFileHeaderSize + kInfoHeaderSize + 12) return {};
        const qint64 masks = kFileHeaderSize + kInfoHeaderSize;
        return {MaskBits(Le(head, masks, 4)), MaskBits(Le(head, masks + 4, 4)), MaskBits(Le(head, masks + 8, 4))};
    }
    if (bitCount == 16) return {5, 5, 5};
    return {};
}

}  // namespace karvel
