/*
 * Runs AES over separate 16-byte blocks with the processor's own AES instructions, eight blocks at
 * a time and then singly. A caller asks available() first, then hands an already expanded key
 * schedule to encryptBlocks or decryptBlocks, which share the same structure and differ in the
 * round instruction. No block's result feeds into another, so any chaining is left to the caller.
 * On processors other than x86 the same functions exist, but available() is false and the block
 * functions abort.
 */
#include "aes_ni.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

// Turns the instructions on for single functions. available() goes without it, because it must
// also run on processors that lack them.
#define PICTAVO_AESNI_TARGET __attribute__((target("aes,sse2")))

namespace pictavo::codec::aesni {

bool available() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Fails when the processor does not offer CPUID leaf 1, which counts as no support.
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    return (c & bit_AES) != 0 && (d & bit_SSE2) != 0;
}

namespace {

// Eight blocks are kept in flight so that the instructions' latency overlaps. The lane loops
// are unrolled so that the blocks stay in registers: kept in an array on the stack, each round
// would store and load them again.
constexpr std::size_t kLanes = 8;

PICTAVO_AESNI_TARGET inline void loadKeys(const std::uint32_t* roundKeys, int rounds,
                                          __m128i* keys) {
    // The bound is inclusive: 10 rounds read 11 keys, 44 words in all. The loads are unaligned, so
    // the schedule may start at any word.
    for (int r = 0; r <= rounds; ++r)
        keys[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys + 4 * r));
}

} // namespace

PICTAVO_AESNI_TARGET void encryptBlocks(const std::uint32_t* roundKeys, int rounds,
                                        const std::uint8_t* in, std::uint8_t* out,
                                        std::size_t blocks) {
    // Room for 14 rounds plus the initial key, as AES-256 needs; `rounds` must not exceed 14.
    __m128i keys[15];
    loadKeys(roundKeys, rounds, keys);
    std::size_t i = 0;
    // With 19 blocks this loop takes 16 and the single-block loop below takes 3.
    for (; i + kLanes <= blocks; i += kLanes) {
        const auto* src = reinterpret_cast<const __m128i*>(in + 16 * i);
        __m128i s[kLanes];
#pragma GCC unroll 8
        // All eight blocks are read before the first is written. This suits `in` equal to `out`,
        // but an `out` slightly ahead of `in` would overwrite blocks not yet read.
        for (std::size_t k = 0; k < kLanes; ++k)
            s[k] = _mm_xor_si128(_mm_loadu_si128(src + k), keys[0]);
        // The last round has no MixColumns step, so it is left out here and gets its own
        // instruction at the store.
        for (int r = 1; r < rounds; ++r)
#pragma GCC unroll 8
            for (std::size_t k = 0; k < kLanes; ++k)
                s[k] = _mm_aesenc_si128(s[k], keys[r]);
        auto* dst = reinterpret_cast<__m128i*>(out + 16 * i);
#pragma GCC unroll 8
        for (std::size_t k = 0; k < kLanes; ++k)
            _mm_storeu_si128(dst + k, _mm_aesenclast_si128(s[k], keys[rounds]));
    }
    for (; i < blocks; ++i) {
        __m128i s =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * i)), keys[0]);
        for (int r = 1; r < rounds; ++r)
            s = _mm_aesenc_si128(s, keys[r]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i),
                         _mm_aesenclast_si128(s, keys[rounds]));
    }
}

// Mirrors encryptBlocks with the inverse rounds. The instruction expects the keys of the
// equivalent inverse cipher, so passing the encryption schedule would give wrong output without
// any error.
PICTAVO_AESNI_TARGET void decryptBlocks(const std::uint32_t* roundKeys, int rounds,
                                        const std::uint8_t* in, std::uint8_t* out,
                                        std::size_t blocks) {
    __m128i keys[15];
    loadKeys(roundKeys, rounds, keys);
    std::size_t i = 0;
    for (; i + kLanes <= blocks; i += kLanes) {
        const auto* src = reinterpret_cast<const __m128i*>(in + 16 * i);
        __m128i s[kLanes];
#pragma GCC unroll 8
        for (std::size_t k = 0; k < kLanes; ++k)
            s[k] = _mm_xor_si128(_mm_loadu_si128(src + k), keys[0]);
        for (int r = 1; r < rounds; ++r)
#pragma GCC unroll 8
            for (std::size_t k = 0; k < kLanes; ++k)
                s[k] = _mm_aesdec_si128(s[k], keys[r]);
        auto* dst = reinterpret_cast<__m128i*>(out + 16 * i);
#pragma GCC unroll 8
        for (std::size_t k = 0; k < kLanes; ++k)
            _mm_storeu_si128(dst + k, _mm_aesdeclast_si128(s[k], keys[rounds]));
    }
    for (; i < blocks; ++i) {
        __m128i s =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * i)), keys[0]);
        for (int r = 1; r < rounds; ++r)
            s = _mm_aesdec_si128(s, keys[r]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i),
                         _mm_aesdeclast_si128(s, keys[rounds]));
    }
}

} // namespace pictavo::codec::aesni

#else

#include <cstdlib>

namespace pictavo::codec::aesni {

bool available() {
    return false;
}

void encryptBlocks(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*, std::size_t) {
    std::abort(); // never called: available() is false
}

void decryptBlocks(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*, std::size_t) {
    std::abort();
}

} // namespace pictavo::codec::aesni

#endif
