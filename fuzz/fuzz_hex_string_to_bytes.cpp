// Hex texts: HexStringToBytes on any code units, and StringDecrypt on any text and pass phrase.
#include "rijndael.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using pictavo::codec::cRijndael;

namespace {

std::size_t hexDigits(std::u16string_view text) {
    std::size_t n = 0;
    for (char16_t unit : text) {
        const auto c = static_cast<unsigned char>(unit & 0xFF);
        n += (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // Byte 0: key size and group size; byte 1: pass phrase length; then the pass phrase, then
    // the text as UTF-16 code units.
    static const std::int32_t keyBits[] = {128, 192, 256, 160};
    const std::int32_t bits = keyBits[data[0] & 3];
    const std::int32_t groupBits = static_cast<std::int8_t>(data[0]) >> 2;
    const std::size_t phraseLength = std::min<std::size_t>(data[1], size - 2);
    const std::string phrase(reinterpret_cast<const char*>(data + 2), phraseLength);
    const std::uint8_t* rest = data + 2 + phraseLength;
    const std::size_t restSize = size - 2 - phraseLength;
    std::u16string text(restSize / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(rest[2 * i] | rest[2 * i + 1] << 8);

    const cRijndael::ByteArray bytes = cRijndael::HexStringToBytes(text);
    if (bytes.size() != hexDigits(text) / 2)
        std::abort();
    const std::u16string hex = cRijndael::BytesToHexString(bytes, groupBits / 8);
    if (cRijndael::HexStringToBytes(hex) != bytes)
        std::abort();

    cRijndael cipher;
    try {
        const std::u16string plain = cipher.StringDecrypt(
            text, std::u16string(phrase.begin(), phrase.end()), groupBits, bits);
        if (!plain.empty() && (bytes.empty() || bytes.size() % 16 != 0))
            std::abort();
        // The same bytes read as UTF-8 text and pass phrase.
        cipher.StringDecrypt(std::string_view(reinterpret_cast<const char*>(rest), restSize),
                             phrase, groupBits, bits);
    } catch (const std::exception&) {
        if (bits != 160) // only the refused key size may raise
            std::abort();
    }
    return 0;
}
