// Base64StringDecode on any text, and the byte-level decoder on any characters.
#include "base64.h"
#include "codepage.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using pictavo::codec::CBase64EnDeCode;
namespace base64 = pictavo::codec::base64;

namespace {

std::u16string cutAtNull(std::u16string s) {
    auto nul = s.find(u'\0');
    if (nul != std::u16string::npos)
        s.resize(nul);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes as Base64 characters: the length rule decides, and whatever decodes encodes
    // back to a text that decodes to the same bytes.
    const std::string chars(reinterpret_cast<const char*>(data), size);
    const auto bytes = base64::decode(chars);
    const std::size_t rest = size % 4;
    if (bytes.has_value() == (rest == 2 || rest == 3))
        std::abort();
    if (bytes) {
        const std::size_t groups = size / 4;
        if (bytes->size() > groups * 3 || bytes->size() + 2 < groups * 3)
            std::abort();
        if (base64::decode(base64::encode(*bytes)) != bytes)
            std::abort();
    }

    // The bytes as UTF-16 code units, through the text operations.
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const CBase64EnDeCode codec;
    const std::u16string decoded = codec.Base64StringDecode(std::u16string_view(text));
    if (decoded.find(u'\0') != std::u16string::npos)
        std::abort();
    // A text comes back as its code page reading, up to its first NUL.
    const std::u16string encoded = codec.Base64StringEncode(std::u16string_view(text));
    const std::u16string expected =
        cutAtNull(pictavo::codec::fromAnsi(pictavo::codec::toAnsi(text)));
    if (codec.Base64StringDecode(std::u16string_view(encoded)) != expected)
        std::abort();
    return 0;
}
