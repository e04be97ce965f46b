/*
 * Decrypts AES-256 in CBC mode with the processor's AES instructions. The constructor turns the
 * key into fifteen round keys in decryption order and stores the IV as the first chain value.
 * Decrypt then runs whole 16-byte blocks through those keys and leaves the last ciphertext block
 * as the chain value, so a long message may be passed in consecutive pieces, in order. Padding is
 * not removed. Available must have returned true before an object is constructed, since the
 * constructor already executes AES instructions.
 */
#include "platform/Aes256CbcDecryptor.h"

#include <cpuid.h>
#include <cstring>
#include <immintrin.h>

namespace karvel {

namespace {

// Lets the compiler emit these instructions in the marked functions only; it adds no check at run
// time.
#define KARVEL_AES __attribute__((target("aes,sse4.1")))

// Turns the words (a, b, c, d), lowest first, into (a, a^b, a^b^c, a^b^c^d), the running XOR that
// the key schedule needs within each round key.
KARVEL_AES inline __m128i Spread(__m128i word) {
    __m128i shifted = _mm_slli_si128(word, 4);
    word = _mm_xor_si128(word, shifted);
    shifted = _mm_slli_si128(shifted, 4);
    word = _mm_xor_si128(word, shifted);
    shifted = _mm_slli_si128(shifted, 4);
    return _mm_xor_si128(word, shifted);
}

// One step of the AES-256 schedule (FIPS 197): the next two round keys.
KARVEL_AES void Step(__m128i& first, __m128i& second, __m128i assist, __m128i (&schedule)[15], int index) {
    // 0xff copies the top word of the assist, which is rotated, substituted and mixed with the
    // round constant, into all four words.
    first = _mm_xor_si128(Spread(first), _mm_shuffle_epi32(assist, 0xff));
    schedule[index] = first;
    // The schedule ends at index 14; a second key would be written past the array.
    if (index == 14) return;
    // This half of the step takes the substituted word without rotation or constant, hence 0xaa
    // and a zero constant.
    second = _mm_xor_si128(Spread(second), _mm_shuffle_epi32(_mm_aeskeygenassist_si128(first, 0x00), 0xaa));
    schedule[index + 1] = second;
}

KARVEL_AES void ExpandKey(const std::uint8_t* key, __m128i (&schedule)[15]) {
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
    schedule[0] = first;
    schedule[1] = second;
    // The round constants must be immediates.
    Step(first, second, _mm_aeskeygenassist_si128(second, 0x01), schedule, 2);
    Step(first, second, _mm_aeskeygenassist_si128(second, 0x02), schedule, 4);
    Step(first, second, _mm_aeskeygenassist_si128(second, 0x04), schedule, 6);
    Step(first, second, _mm_aeskeygenassist_si128(second, 0x08), schedule, 8);
    Step(first, second, _mm_aeskeygenassist_si128(second, 0x10), schedule, 10);
    Step(first, second, _mm_aeskeygenassist_si128(second, 0x20), schedule, 12);
    Step(first, second, _mm_aeskeygenassist_si128(second, 0x40), schedule, 14);
}

KARVEL_AES void DecryptionSchedule(const std::uint8_t* key, std::uint8_t (&out)[15][16]) {
    __m128i encryption[15];
    ExpandKey(key, encryption);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[0]), encryption[14]);
    // _mm_aesdec_si128 applies the inverse column mix before it adds the key, so the thirteen
    // middle keys need the same transform; the first and last are used as they are. For example,
    // out[1] comes from encryption[13].
    for (int round = 1; round < 14; ++round)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out[round]), _mm_aesimc_si128(encryption[14 - round]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[14]), encryption[0]);
}

KARVEL_AES void DecryptBlocks(const std::uint8_t (&schedule)[15][16], std::uint8_t* chainBytes, const std::uint8_t* in,
                              std::uint8_t* out, std::size_t blocks) {
    __m128i k[15];
    // These aligned loads need the schedule and chain on 16-byte boundaries; input and output may
    // lie anywhere.
    for (int round = 0; round < 15; ++round)
        k[round] = _mm_load_si128(reinterpret_cast<const __m128i*>(schedule[round]));
    __m128i chain = _mm_load_si128(reinterpret_cast<const __m128i*>(chainBytes));
    std::size_t done = 0;
    // Four blocks at a time: the rounds of independent blocks overlap in the processor.
    for (; done + 4 <= blocks; done += 4) {
        const auto* source = reinterpret_cast<const __m128i*>(in + done * 16);
        // All four ciphertext blocks are loaded before anything is stored, so decrypting in place
        // (out equal to in) works.
        const __m128i c0 = _mm_loadu_si128(source), c1 = _mm_loadu_si128(source + 1), c2 = _mm_loadu_si128(source + 2),
                      c3 = _mm_loadu_si128(source + 3);
        __m128i b0 = _mm_xor_si128(c0, k[0]), b1 = _mm_xor_si128(c1, k[0]), b2 = _mm_xor_si128(c2, k[0]),
                b3 = _mm_xor_si128(c3, k[0]);
        for (int round = 1; round < 14; ++round) {
            b0 = _mm_aesdec_si128(b0, k[round]);
            b1 = _mm_aesdec_si128(b1, k[round]);
            b2 = _mm_aesdec_si128(b2, k[round]);
            b3 = _mm_aesdec_si128(b3, k[round]);
        }
        b0 = _mm_xor_si128(_mm_aesdeclast_si128(b0, k[14]), chain);
        b1 = _mm_xor_si128(_mm_aesdeclast_si128(b1, k[14]), c0);
        b2 = _mm_xor_si128(_mm_aesdeclast_si128(b2, k[14]), c1);
        b3 = _mm_xor_si128(_mm_aesdeclast_si128(b3, k[14]), c2);
        chain = c3;
        auto* target = reinterpret_cast<__m128i*>(out + done * 16);
        _mm_storeu_si128(target, b0);
        _mm_storeu_si128(target + 1, b1);
        _mm_storeu_si128(target + 2, b2);
        _mm_storeu_si128(target + 3, b3);
    }
    // Takes the zero to three blocks left over: with 10 blocks, two passes above handle 8 and this
    // loop handles 2.
    for (; done < blocks; ++done) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done * 16));
        __m128i b = _mm_xor_si128(c, k[0]);
        for (int round = 1; round < 14; ++round) b = _mm_aesdec_si128(b, k[round]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done * 16),
                         _mm_xor_si128(_mm_aesdeclast_si128(b, k[14]), chain));
        chain = c;
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(chainBytes), chain);
}

}  // namespace

bool Aes256CbcDecryptor::Available() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return (ecx & bit_AES) && (ecx & bit_SSE4_1);
}

Aes256CbcDecryptor::Aes256CbcDecryptor(const std::uint8_t* key, const std::uint8_t* iv) {
    DecryptionSchedule(key, keys_);
    std::memcpy(chain_, iv, sizeof chain_);
}

void Aes256CbcDecryptor::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    DecryptBlocks(keys_, chain_, in, out, blocks);
}

}  // namespace karvel
