// HexDecodeText on any text, whole and in pieces, and CRndXorHash.StringDecrypt on any cipher text
// and password.
#include "encrypt_decrypt.h"
#include "rnd_xor_hash.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using pictavo::codec::CRndXorHash;
using pictavo::codec::HexDecodeText;
using pictavo::codec::HexEncodeText;
using pictavo::codec::RndXorResult;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // Byte 0: the key size (0: a fresh object); byte 1: the password length; then the password
    // as one character per byte, then the cipher text, also one character per byte except that
    // a byte 0xFF takes the next two bytes as one UTF-16 code unit.
    const int keySize = data[0] % 40;
    std::size_t pos = 2;
    std::u16string password;
    for (std::size_t n = data[1] % 16; n > 0 && pos < size; --n)
        password += static_cast<char16_t>(data[pos++]);
    std::u16string text;
    while (pos < size) {
        if (data[pos] == 0xFF && pos + 2 < size) {
            text += static_cast<char16_t>(data[pos + 1] | (data[pos + 2] << 8));
            pos += 3;
        } else {
            text += static_cast<char16_t>(data[pos++]);
        }
    }

    const std::u16string decoded = HexDecodeText(text);
    std::size_t digits = 0;
    for (char16_t c : text)
        digits += c != u' ';
    if (decoded.size() != (digits + 3) / 4)
        std::abort();
    if (HexDecodeText(HexEncodeText(decoded)) != decoded)
        std::abort();
    // Decoded in two pieces, split where the password length says, it is the same.
    pictavo::codec::HexTextPieceDecoder pieces;
    std::u16string joined;
    const std::size_t split = std::min<std::size_t>(data[1], text.size());
    pieces.decode(std::u16string_view(text).substr(0, split), joined);
    pieces.decode(std::u16string_view(text).substr(split), joined);
    pieces.finish(joined);
    if (joined != decoded)
        std::abort();

    CRndXorHash cipher;
    if (keySize > 0)
        cipher.keySize(static_cast<std::int16_t>(keySize));
    std::u16string plain;
    const RndXorResult result = cipher.decrypt(text, password, plain);
    if (result != RndXorResult::Ok && !plain.empty())
        std::abort();
    // Whatever the text decoded to encrypts and decrypts back to itself.
    const std::u16string hex = cipher.encryptAt(decoded, password, u"2024-05-0113:45:07");
    if (cipher.decrypt(hex, password, plain) != RndXorResult::Ok || plain != decoded)
        std::abort();
    return 0;
}
