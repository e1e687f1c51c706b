#pragma once

#include <cstddef>
#include <cstdint>

// The AES instructions of x86 processors. Only this unit is compiled for them (through function
// target attributes), so the rest of the library runs on any processor; callers check available()
// before using the block functions.
namespace pictavo::codec::aesni {

/// Whether the processor executes the AES instructions.
bool available();

/// `roundKeys` are the 4 x (rounds + 1) round-key words in memory order (for decryption: the
/// round keys of the equivalent inverse cipher, last round first). `in` and `out` may be equal.
void encryptBlocks(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t blocks);
void decryptBlocks(const std::uint32_t* roundKeys, int rounds, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t blocks);

} // namespace pictavo::codec::aesni
