#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace pictavo::codec {

/// MD5 (RFC 1321) over texts, files or bytes fed in pieces; digests are written as 32 upper-case
/// hexadecimal digits. A text is digested as its bytes in the ANSI code page.
///
/// Errors reach the caller as CodecError: 53 for a file that cannot be found, 75 for one that
/// cannot be opened, 57 for a read failure, 9 when MD5Update is given fewer bytes than its
/// length, 1 for misuse (a negative length, feeding or finishing a message already finished).
class CMD5Encrypt {
public:
    /// A new object is ready for a message, as after MD5Init.
    CMD5Encrypt();

    /// The registers as signed 32-bit decimal numbers ("-271733879").
    std::u16string RegisterA() const;
    std::u16string RegisterB() const;
    std::u16string RegisterC() const;
    std::u16string RegisterD() const;

    /// Digest of all bytes of the file. Reads it in large pieces; memory use does not grow with
    /// the file.
    std::u16string DigestFileToHexStr(const std::filesystem::path& fileName);
    /// Digest of the text's bytes in the ANSI code page.
    std::u16string DigestStrToHexStr(std::u16string_view text);
    /// UTF-8 convenience: the text is given and the digest returned as UTF-8.
    std::string DigestStrToHexStr(std::string_view utf8Text);
    /// Registers A, B, C, D, each least significant byte first, as hexadecimal digits.
    std::u16string GetValues() const;

    void MD5Init();
    /// Appends the padding and the bit length; the registers then hold the digest.
    void MD5Final();
    /// Feeds bytes 0 to length - 1 of `bytes`.
    void MD5Update(std::int64_t length, std::span<const std::uint8_t> bytes);
    /// Feeds all of `bytes`.
    void MD5Update(std::span<const std::uint8_t> bytes);

    /// `value` rotated left by (bits % 32) bits; a remainder below 1 leaves it unchanged.
    static std::int32_t LongLeftRotate(std::int32_t value, std::int32_t bits);

    /// Digest of `bytes` as 32 upper-case hex digits (no object state involved).
    static std::string hexDigest(std::span<const std::uint8_t> bytes);

private:
    void feed(const std::uint8_t* data, std::size_t size);
    std::string hexValues() const;

    std::uint32_t state_[4];
    std::uint64_t byteCount_ = 0;
    std::uint8_t block_[64];
    bool finished_ = false;
};

} // namespace pictavo::codec
