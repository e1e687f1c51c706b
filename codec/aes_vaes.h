#pragma once

#include <cstddef>
#include <cstdint>

// AES on the vector AES instructions: several blocks per instruction, in 256-bit (AVX2) or
// 512-bit (AVX-512) registers. As with aes_ni.h only this unit is compiled for them, and
// callers check the matching available function first. The arguments are those of
// aesni::encryptBlocks / aesni::decryptBlocks.
namespace pictavo::codec::vaes {

/// Whether the processor (and the system, which must save the wide registers) runs the
/// 256-bit / 512-bit forms.
bool available256();
bool available512();

void encryptBlocks256(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks);
void decryptBlocks256(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks);
void encryptBlocks512(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks);
void decryptBlocks512(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks);

} // namespace pictavo::codec::vaes
