#include "Crc32.h"

#include <array>

namespace karvel::pack {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

void Crc32::Add(QByteArrayView bytes) {
    for (char ch : bytes) state_ = kTable[(state_ ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (state_ >> 8);
}

std::uint32_t Crc32::Of(QByteArrayView bytes) {
    Crc32 crc;
    crc.Add(bytes);
    return crc.Value();
}

}  // namespace karvel::pack
