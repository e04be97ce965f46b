#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace karvel::pack {

// The ordinary CRC-32 (reflected polynomial 0xEDB88320, the zlib/PNG one) that RAR 5 uses for its
// header and data checksums.
class Crc32 {
public:
    void Add(QByteArrayView bytes);
    std::uint32_t Value() const { return ~state_; }

    static std::uint32_t Of(QByteArrayView bytes);

private:
    std::uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace karvel::pack
