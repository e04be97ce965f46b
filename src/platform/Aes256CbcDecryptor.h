#pragma once

#include <cstddef>
#include <cstdint>

namespace karvel {

// AES-256-CBC decryption with the processor's AES instructions (AES-NI), for the members of our
// packages: one chain per member, fed in pieces of whole blocks. Where the processor lacks them
// (Available() is false), packages go to the vendor's library as before.
class Aes256CbcDecryptor {
public:
    static constexpr int kBlockSize = 16;
    static constexpr int kKeySize = 32;

    static bool Available();

    // `key`: 32 bytes; `iv`: 16 bytes.
    Aes256CbcDecryptor(const std::uint8_t* key, const std::uint8_t* iv);

    // `blocks` whole blocks from `in` to `out` (which may be the same memory), continuing the chain.
    void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

private:
    alignas(16) std::uint8_t keys_[15][16];  // the decryption schedule
    alignas(16) std::uint8_t chain_[16];     // the last cipher block, or the IV
};

}  // namespace karvel
