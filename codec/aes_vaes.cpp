/*
 * Runs AES on two or four blocks per instruction, in 256-bit or 512-bit registers. The processor
 * and system are probed once, and the available functions report the cached result, which callers
 * must check before using the block functions of that width. Each public block function forwards
 * to one template per width, whose parameter selects encryption or decryption at compile time. The
 * templates go through the bulk in batches of eight registers and then finish the remainder in
 * smaller steps, so any block count works, including zero. Other processors get versions that
 * report no support.
 */
#include "aes_vaes.h"

#if defined(__x86_64__)

#include <cpuid.h>
#include <immintrin.h>

// The 256-bit path also needs plain `aes`, for the single block that can be left at its end.
#define PICTAVO_VAES256_TARGET __attribute__((target("vaes,avx2,aes")))
#define PICTAVO_VAES512_TARGET __attribute__((target("vaes,avx512f")))

namespace pictavo::codec::vaes {

namespace {

// Both flags start out false, so every early return from probe() reports neither width as usable.
struct Support {
    bool vaes256 = false;
    bool vaes512 = false;
};

// CPUID says what the processor has; XCR0 whether the system saves the wide registers.
Support probe() {
    Support support;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return support;
    // These bits are copied out now because the query of leaf 7 below overwrites all four
    // registers.
    const bool aes = (c & bit_AES) != 0;
    const bool osSavesRegisters = (c & bit_OSXSAVE) != 0 && (c & bit_AVX) != 0;
    // The order matters: xgetbv raises an illegal-instruction fault unless the OSXSAVE bit is set,
    // so this return has to come before it.
    if (!aes || !osSavesRegisters || !__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return support;
    const bool vaesBit = (c & bit_VAES) != 0;
    unsigned xcr0 = 0, xcr0High = 0;
    // Register 0, chosen through ecx, is XCR0. Writing the instruction as assembly spares this
    // function a target attribute.
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    // A value of 0x07 passes this test but not the next one, which needs the three bits of 0xE0 as
    // well, as in 0xE7.
    const bool ymmSaved = (xcr0 & 0x06) == 0x06;             // SSE and AVX state
    const bool zmmSaved = ymmSaved && (xcr0 & 0xE0) == 0xE0; // mask and upper ZMM state
    support.vaes256 = vaesBit && ymmSaved && (b & bit_AVX2) != 0;
    support.vaes512 = vaesBit && zmmSaved && (b & bit_AVX512F) != 0;
    return support;
}

// The local static is initialized on the first call, and the language makes that safe across
// threads; later calls only read it.
const Support& support() {
    static const Support probed = probe();
    return probed;
}

} // namespace

bool available256() {
    return support().vaes256;
}

bool available512() {
    return support().vaes512;
}

namespace {

// Eight registers are kept in flight so that the instructions' latency overlaps: 16 blocks in
// 256-bit registers, 32 in 512-bit ones. The lane loops are unrolled so that the blocks stay in
// registers rather than in an array on the stack.
constexpr std::size_t kLanes = 8;

// One round of every block in a register; `Encrypt` picks the cipher or its inverse.
template <bool Encrypt> PICTAVO_VAES256_TARGET inline __m256i round(__m256i s, __m256i k) {
    // `Encrypt` is a compile-time constant, so the choice costs nothing inside the round loops.
    return Encrypt ? _mm256_aesenc_epi128(s, k) : _mm256_aesdec_epi128(s, k);
}
template <bool Encrypt> PICTAVO_VAES256_TARGET inline __m256i lastRound(__m256i s, __m256i k) {
    return Encrypt ? _mm256_aesenclast_epi128(s, k) : _mm256_aesdeclast_epi128(s, k);
}
template <bool Encrypt> PICTAVO_VAES512_TARGET inline __m512i round(__m512i s, __m512i k) {
    return Encrypt ? _mm512_aesenc_epi128(s, k) : _mm512_aesdec_epi128(s, k);
}
template <bool Encrypt> PICTAVO_VAES512_TARGET inline __m512i lastRound(__m512i s, __m512i k) {
    return Encrypt ? _mm512_aesenclast_epi128(s, k) : _mm512_aesdeclast_epi128(s, k);
}

// Takes 16 blocks per step, then pairs, then a single block. With 37 blocks the first loop handles
// 32, the second 4 and the final branch 1.
template <bool Encrypt>
PICTAVO_VAES256_TARGET void runBlocks256(const std::uint32_t* roundKeys, int rounds,
                                         const std::uint8_t* in, std::uint8_t* out,
                                         std::size_t blocks) {
    constexpr std::size_t perRegister = 2;
    __m256i keys[15];
    // The instructions treat each 128-bit part of a register as its own block with its own key, so
    // every round key is repeated in both halves.
    for (int r = 0; r <= rounds; ++r)
        keys[r] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys + 4 * r)));

    std::size_t i = 0;
    for (; i + kLanes * perRegister <= blocks; i += kLanes * perRegister) {
        const auto* src = reinterpret_cast<const __m256i*>(in + 16 * i);
        __m256i s[kLanes];
#pragma GCC unroll 8
        // A whole batch of 256 bytes is loaded before any of it is stored, which is what allows
        // `out` to equal `in`.
        for (std::size_t k = 0; k < kLanes; ++k)
            s[k] = _mm256_xor_si256(_mm256_loadu_si256(src + k), keys[0]);
        for (int r = 1; r < rounds; ++r)
#pragma GCC unroll 8
            for (std::size_t k = 0; k < kLanes; ++k)
                s[k] = round<Encrypt>(s[k], keys[r]);
        auto* dst = reinterpret_cast<__m256i*>(out + 16 * i);
#pragma GCC unroll 8
        for (std::size_t k = 0; k < kLanes; ++k)
            _mm256_storeu_si256(dst + k, lastRound<Encrypt>(s[k], keys[rounds]));
    }
    for (; i + perRegister <= blocks; i += perRegister) {
        __m256i s = _mm256_xor_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16 * i)), keys[0]);
        for (int r = 1; r < rounds; ++r)
            s = round<Encrypt>(s, keys[r]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * i),
                            lastRound<Encrypt>(s, keys[rounds]));
    }
    if (i < blocks) { // one block left: the 128-bit instructions
        __m128i s = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * i)),
                                  _mm256_castsi256_si128(keys[0]));
        // Both halves of a key register hold the same round key, so the low half serves the single
        // block without loading the schedule again.
        for (int r = 1; r < rounds; ++r)
            s = Encrypt ? _mm_aesenc_si128(s, _mm256_castsi256_si128(keys[r]))
                        : _mm_aesdec_si128(s, _mm256_castsi256_si128(keys[r]));
        const __m128i k = _mm256_castsi256_si128(keys[rounds]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i),
                         Encrypt ? _mm_aesenclast_si128(s, k) : _mm_aesdeclast_si128(s, k));
    }
    // Clears the upper register halves, since leaving them in use can slow down SSE code that runs
    // afterwards. It has to stay behind the last wide operation.
    _mm256_zeroupper();
}

// Same scheme with four blocks per register. Here one masked loop covers everything after the
// batches: 39 blocks are taken as 32, then 4, then 3.
template <bool Encrypt>
PICTAVO_VAES512_TARGET void runBlocks512(const std::uint32_t* roundKeys, int rounds,
                                         const std::uint8_t* in, std::uint8_t* out,
                                         std::size_t blocks) {
    constexpr std::size_t perRegister = 4;
    __m512i keys[15];
    // The mask 0xFFFF selects all sixteen 32-bit elements, so the key is repeated in all four
    // 128-bit parts.
    for (int r = 0; r <= rounds; ++r)
        keys[r] = _mm512_maskz_broadcast_i32x4( // the unmasked form warns in GCC's header
            0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys + 4 * r)));

    std::size_t i = 0;
    for (; i + kLanes * perRegister <= blocks; i += kLanes * perRegister) {
        const std::uint8_t* src = in + 16 * i;
        __m512i s[kLanes];
#pragma GCC unroll 8
        // The source is a byte pointer here, so the step of one register is written out as 64
        // bytes.
        for (std::size_t k = 0; k < kLanes; ++k)
            s[k] = _mm512_xor_si512(_mm512_loadu_si512(src + 64 * k), keys[0]);
        for (int r = 1; r < rounds; ++r)
#pragma GCC unroll 8
            for (std::size_t k = 0; k < kLanes; ++k)
                s[k] = round<Encrypt>(s[k], keys[r]);
        std::uint8_t* dst = out + 16 * i;
#pragma GCC unroll 8
        for (std::size_t k = 0; k < kLanes; ++k)
            _mm512_storeu_si512(dst + 64 * k, lastRound<Encrypt>(s[k], keys[rounds]));
    }
    // The rest a register at a time; the last one masked to the 1 to 3 blocks that remain
    // (a masked load does not touch the bytes past the end).
    while (i < blocks) {
        const std::size_t n = blocks - i < perRegister ? blocks - i : perRegister;
        // Each block is two 64-bit elements and so takes two mask bits: n = 3 gives 0x3F, which
        // covers 48 bytes, and n = 4 gives 0xFF, the full register.
        const auto mask = static_cast<__mmask8>((1u << (2 * n)) - 1);
        // Elements outside the mask are read as zero and pass through the rounds too; the masked
        // store below drops their results.
        __m512i s = _mm512_xor_si512(_mm512_maskz_loadu_epi64(mask, in + 16 * i), keys[0]);
        for (int r = 1; r < rounds; ++r)
            s = round<Encrypt>(s, keys[r]);
        _mm512_mask_storeu_epi64(out + 16 * i, mask, lastRound<Encrypt>(s, keys[rounds]));
        i += n;
    }
    _mm256_zeroupper();
}

} // namespace

// The four public functions are plain wrappers that fix the direction, which keeps the templates
// and register types out of the header.
void encryptBlocks256(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks) {
    runBlocks256<true>(roundKeys, rounds, in, out, blocks);
}

void decryptBlocks256(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks) {
    runBlocks256<false>(roundKeys, rounds, in, out, blocks);
}

void encryptBlocks512(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks) {
    runBlocks512<true>(roundKeys, rounds, in, out, blocks);
}

void decryptBlocks512(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks) {
    runBlocks512<false>(roundKeys, rounds, in, out, blocks);
}

} // namespace pictavo::codec::vaes

#else

#include <cstdlib>

namespace pictavo::codec::vaes {

// Without x86-64 both queries answer false, so callers build and link unchanged and must take
// another path.
bool available256() {
    return false;
}

bool available512() {
    return false;
}

// Never called: the available functions are false.
void encryptBlocks256(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*, std::size_t) {
    std::abort();
}
void decryptBlocks256(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*, std::size_t) {
    std::abort();
}
void encryptBlocks512(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*, std::size_t) {
    std::abort();
}
void decryptBlocks512(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*, std::size_t) {
    std::abort();
}

} // namespace pictavo::codec::vaes

#endif
