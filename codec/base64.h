#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pictavo::codec {

/// Standard Base64 (alphabet "A"-"Z", "a"-"z", "0"-"9", "+", "/", pad "="), no line breaks.
///
/// Decoding reads the characters four at a time; a character outside the alphabet ("=" and
/// line ends included) counts as the value 0. A length of one more than a multiple of four
/// leaves the last character out; two or three more is a format error.
namespace base64 {

/// 4 * ceil(n / 3).
constexpr std::size_t encodedLength(std::size_t n) {
    return (n + 2) / 3 * 4;
}

/// Writes encodedLength(n) characters of `in[0, n)` to `out`.
void encode(const unsigned char* in, std::size_t n, char* out);
std::string encode(std::string_view bytes);

/// The decoded bytes, without the zero bytes that "=" padding at the end stands for; nothing
/// when the length is two or three more than a multiple of four.
std::optional<std::string> decode(std::string_view chars);

} // namespace base64

/// Base64 of texts and files. A text is encoded as its bytes in the ANSI code page; a decoded
/// result is read back as text in that code page and ends before its first NUL character.
/// Failures end quietly: the string operations return an empty text, the file operations
/// return false and leave the output file as it was.
class CBase64EnDeCode {
public:
    std::u16string Base64StringEncode(std::u16string_view text) const;
    std::u16string Base64StringDecode(std::u16string_view base64Text) const;

    /// UTF-8 conveniences of the two above.
    std::string Base64StringEncode(std::string_view utf8Text) const;
    std::string Base64StringDecode(std::string_view utf8Base64Text) const;

    /// Writes the Base64 of the plain file's bytes into the encoded file.
    bool Base64FileEncode(const std::filesystem::path& plainFile,
                          const std::filesystem::path& encodedFile) const;
    /// Writes the bytes that the encoded file decodes to into the plain file.
    bool Base64FileDecode(const std::filesystem::path& plainFile,
                          const std::filesystem::path& encodedFile) const;
};

} // namespace pictavo::codec
