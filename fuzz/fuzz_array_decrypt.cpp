// ArrayDecrypt on any bytes, with and without the length byte, on both cipher paths.
#include "rijndael.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using pictavo::codec::cRijndael;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // Byte 0: key size (bits 0-1) and the length-byte flag (bit 2); then the key bytes (as many
    // as the key size takes, fewer when the input is short), then the cipher text.
    static const std::int32_t keyBits[] = {128, 192, 256, 256};
    const std::int32_t bits = keyBits[data[0] & 3];
    const std::int32_t flag = (data[0] >> 2) & 1;
    const std::size_t keyLength =
        std::min<std::size_t>(static_cast<std::size_t>(bits / 8), size - 1);
    const cRijndael::ByteArray key(data + 1, data + 1 + keyLength);
    const cRijndael::ByteArray cipherText(data + 1 + keyLength, data + size);

    cRijndael tables;
    tables.setUseHardware(false);
    try {
        tables.SetCipherKey(key, bits);
    } catch (const std::exception&) {
        if (key.size() * 8 >= static_cast<std::size_t>(bits))
            std::abort();
        return 0;
    }

    const cRijndael::ByteArray before{1, 2, 3};
    cRijndael::ByteArray plain = before;
    const std::int32_t result = tables.ArrayDecrypt(plain, cipherText, flag);
    const std::size_t m = cipherText.size();
    switch (result) {
    case -1:
        if (plain != before || (m % 16 == 0 && !(flag && m == 0)))
            std::abort();
        return 0;
    case 0:
        if (flag ? (plain.size() > m - 16 + 15 || plain.size() + 16 < m) : plain.size() != m)
            std::abort();
        break;
    case 1:
        if (!flag || plain.size() != m || plain[m - 1] < 16)
            std::abort();
        break;
    default:
        std::abort();
    }

    // Without the flag, enciphering the result gives the cipher text back. (With it, the
    // padding of a cipher text not made by ArrayEncrypt need not be zero.)
    if (result == 0 && !flag) {
        cRijndael::ByteArray again;
        tables.ArrayEncrypt(plain, again, flag);
        if (again != cipherText)
            std::abort();
    }
    // With it, the plaintext that was read makes a round trip of its own.
    if (result == 0 && flag) {
        cRijndael::ByteArray again, back;
        tables.ArrayEncrypt(plain, again, flag);
        if (again.size() != m || tables.ArrayDecrypt(back, again, flag) != 0 || back != plain)
            std::abort();
    }

    // Every hardware path this processor has gives the tables' result.
    using Path = cRijndael::BlockPath;
    for (const Path path : {Path::AesNi, Path::Vaes256, Path::Vaes512}) {
        cRijndael hardware;
        if (!hardware.setBlockPath(path))
            continue;
        hardware.SetCipherKey(key, bits);
        cRijndael::ByteArray other = before;
        if (hardware.ArrayDecrypt(other, cipherText, flag) != result || other != plain)
            std::abort();
    }
    return 0;
}
