#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace karvel {

// SHA-256 (FIPS 180-4), for the key derivation and checksums of our packages.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void Add(const void* data, std::size_t size);
    Digest Finish();  // the object is spent afterwards
    static Digest Of(const void* data, std::size_t size);

private:
    void Compress(const std::uint8_t* block);

    std::uint32_t state_[8];
    std::uint8_t buffer_[64];
    std::size_t buffered_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace karvel
