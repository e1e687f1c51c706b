#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pictavo::codec {

/// How a random-XOR operation ended.
enum class RndXorResult {
    Ok,
    WrongPassword, ///< the password check failed ("密码不正确！" was shown)
    Modified, ///< the digest of the decrypted text differed ("密文被修改，完整性不正确！")
    Failed, ///< a file could not be read or written; nothing was shown
};

/// A text cipher: each character is XORed with masks from the shared pseudo-random generator.
/// A ciphertext holds, before hex encoding (HexEncodeText), k characters of time-derived salt,
/// k characters of password check, k characters of plaintext digest and then the body, where
/// k is keySize(). Decryption reports a wrong password and a changed ciphertext through
/// showMessage() and returns an empty text.
///
/// This is an obfuscation with an integrity check, not strong encryption: the generator's
/// restarts leave far fewer states than a key should have. Use cRijndael for secrecy.
class CRndXorHash {
public:
    CRndXorHash();

    std::int16_t keySize() const { return keySize_; }
    /// Stores `value` (8 when below 1) and rebuilds the salt text from it.
    void keySize(std::int16_t value);

    std::u16string StringEncrypt(std::u16string_view plaintext, std::u16string_view password) const;
    /// The plaintext, or an empty text when a check fails.
    std::u16string StringDecrypt(std::u16string_view ciphertext,
                                 std::u16string_view password) const;

    /// UTF-8 conveniences of the two above.
    std::string StringEncrypt(std::string_view utf8Plaintext, std::string_view utf8Password) const;
    std::string StringDecrypt(std::string_view utf8Ciphertext, std::string_view utf8Password) const;

    /// Encrypts the plaintext file, read as text in the ANSI code page, into the ciphertext file.
    /// Bytes that the code page cannot read are kept (fromAnsiKeepingBytes), so that FileDecrypt
    /// gives back every file byte for byte. Files of any size take a few MiB of memory: the
    /// plaintext file is read three times (the digest that heads the output needs two passes).
    RndXorResult FileEncrypt(const std::filesystem::path& plaintextFile,
                             const std::filesystem::path& ciphertextFile,
                             std::u16string_view password) const;
    /// Decrypts the ciphertext file into the plaintext file (as bytes in the ANSI code page);
    /// writes nothing unless both checks pass. Reads the ciphertext file up to four times, in
    /// pieces: the plaintext file is opened only once its digest has been checked.
    RndXorResult FileDecrypt(const std::filesystem::path& plaintextFile,
                             const std::filesystem::path& ciphertextFile,
                             std::u16string_view password) const;

    /// StringDecrypt that also tells how it ended; `plaintext` is empty unless Ok.
    RndXorResult decrypt(std::u16string_view ciphertext, std::u16string_view password,
                         std::u16string& plaintext) const;
    /// StringEncrypt with a given date-and-time text in place of the clock's.
    std::u16string encryptAt(std::u16string_view plaintext, std::u16string_view password,
                             std::u16string_view dateTimeText) const;

    /// Bytes read from a file at a time by the file operations.
    static constexpr std::size_t kFilePieceSize = 256 * 1024;
    /// FileEncrypt with a given date-and-time text, reading `pieceSize` bytes at a time (the
    /// output does not depend on it).
    RndXorResult encryptFileAt(const std::filesystem::path& plaintextFile,
                               const std::filesystem::path& ciphertextFile,
                               std::u16string_view password, std::u16string_view dateTimeText,
                               std::size_t pieceSize = kFilePieceSize) const;
    /// FileDecrypt reading `pieceSize` bytes at a time (the output does not depend on it).
    RndXorResult decryptFile(const std::filesystem::path& plaintextFile,
                             const std::filesystem::path& ciphertextFile,
                             std::u16string_view password,
                             std::size_t pieceSize = kFilePieceSize) const;

    /// The salt text that the hashes mix in.
    const std::u16string& saltText() const { return salt_; }
    /// The current local date followed by the time, as "2024-05-0113:45:07".
    static std::u16string currentDateTimeText();

private:
    std::u16string HashText(std::u16string_view text) const;
    static void SeedFromText(std::u16string_view text);
    static std::u16string XorText(std::u16string_view text);

    std::int16_t keySize_ = 8;
    std::u16string salt_;
};

} // namespace pictavo::codec
