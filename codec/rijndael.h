#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pictavo::codec {

/// The Rijndael cipher in its AES form: 16-byte blocks, keys of 128, 192 or 256 bits, every block
/// enciphered on its own with the same key (no chaining), zero padding with an optional trailing
/// length byte.
///
/// Texts are UTF-16 code units and become bytes in the ANSI code page (codepage.h); the UTF-8
/// overloads convert to UTF-16 first. Bad data is reported through showMessage() before a result
/// code or an empty result is returned; misuse raises CodecError.
///
/// On processors with AES instructions the block work runs on them, on the widest registers the
/// processor has (see BlockPath); the bytes are the same as the table-driven cipher's. The
/// environment variable PICTAVO_NO_AESNI=1 keeps new objects on the tables, PICTAVO_NO_VAES=1
/// on the one-block instructions (for comparing the paths).
class cRijndael {
public:
    using ByteArray = std::vector<std::uint8_t>;

    /// How FileDecrypt ended, for callers that need more than its result code.
    enum class FileDecryptOutcome {
        Done,             ///< the plaintext file was written
        SizeError,        ///< the ciphertext file was empty or not a multiple of 16 bytes
        LengthFieldError, ///< the last block's length byte was 16 or more (wrong key or size?)
    };

    cRijndael();

    // --- Keys --------------------------------------------------------------------------------

    /// Expands the first KeyBits/8 bytes of `key`. KeyBits must be 128, 192 or 256 and `key`
    /// must hold that many bytes; otherwise CodecError 1 is raised and the previous key stays.
    std::int32_t SetCipherKey(std::span<const std::uint8_t> key, std::int32_t keyBits);
    /// The pass phrase's ANSI bytes, cut or zero-padded to 32 bytes, as the key.
    std::int32_t SetCipherKeyString(std::u16string_view passPhrase, std::int32_t keyBits);
    std::int32_t SetCipherKeyString(std::string_view passPhraseUtf8, std::int32_t keyBits);

    // --- Blocks and arrays -------------------------------------------------------------------

    /// Enciphers the 16 bytes of `plaintext` from `plainIndex` into `ciphertext` from
    /// `cipherIndex`. Both may be the same array and index (in place). A block that does not lie
    /// wholly inside its array raises CodecError 9.
    void BlockEncrypt(const ByteArray& plaintext, ByteArray& ciphertext, std::size_t plainIndex,
                      std::size_t cipherIndex) const;
    /// Deciphers the 16 bytes of `ciphertext` from `cipherIndex` into `plaintext` from
    /// `plainIndex` (plaintext first, as in BlockEncrypt).
    void BlockDecrypt(ByteArray& plaintext, const ByteArray& ciphertext, std::size_t plainIndex,
                      std::size_t cipherIndex) const;

    /// Replaces `ciphertext` with `plaintext` zero-padded to whole blocks and enciphered. With a
    /// nonzero `lengthByte` a last byte of (size mod 16) is appended inside the padding (a whole
    /// extra block when the size is a multiple of 16). Always returns 0.
    std::int32_t ArrayEncrypt(const ByteArray& plaintext, ByteArray& ciphertext,
                              std::int32_t lengthByte) const;
    /// Replaces `plaintext` with the deciphered `ciphertext`. Returns 0; -1 (after a message,
    /// `plaintext` untouched) when the size is not a multiple of 16; with `lengthByte` set, 1
    /// (after a message, all deciphered bytes kept) when the length byte is above 15.
    std::int32_t ArrayDecrypt(ByteArray& plaintext, const ByteArray& ciphertext,
                              std::int32_t lengthByte) const;

    // --- Files and texts ---------------------------------------------------------------------

    /// Enciphers the file `plainFile` into `cipherFile` with the current key, padded and with
    /// the length byte. The output is replaced whole, and only once it is complete. Returns 0.
    std::int32_t FileEncrypt(std::u16string_view plainFile, std::u16string_view cipherFile) const;
    std::int32_t FileEncrypt(std::string_view plainFileUtf8, std::string_view cipherFileUtf8) const;
    /// Deciphers `cipherFile` into `plainFile` (plaintext file first). Returns 1 after a message
    /// when the ciphertext size is wrong (nothing written), else 0 (also after the length-field
    /// warning, when the whole deciphered last block is kept).
    std::int32_t FileDecrypt(std::u16string_view plainFile, std::u16string_view cipherFile) const;
    std::int32_t FileDecrypt(std::string_view plainFileUtf8, std::string_view cipherFileUtf8) const;
    /// FileDecrypt with the outcome spelt out. With `keepOnLengthFieldError` false a failing
    /// length byte leaves the plaintext file as it was instead of writing the deciphered bytes.
    FileDecryptOutcome FileDecryptDetailed(std::string_view plainFileUtf8,
                                           std::string_view cipherFileUtf8,
                                           bool keepOnLengthFieldError = true) const;

    /// Sets the key from `passPhrase` and `keyBits`, enciphers the text's ANSI bytes with zero
    /// padding (no length byte) and returns them as upper-case hex, a two-space separator after
    /// every groupBits/8 bytes. An empty text gives an empty result; a group size below 8 bits
    /// means one group (no separators).
    std::u16string StringEncrypt(std::u16string_view text, std::u16string_view passPhrase,
                                 std::int32_t groupBits, std::int32_t keyBits);
    std::string StringEncrypt(std::string_view textUtf8, std::string_view passPhraseUtf8,
                              std::int32_t groupBits, std::int32_t keyBits);
    /// Reads the hex digits of `hexText` (anything else is skipped), sets the key and deciphers.
    /// The zero padding comes back as NUL characters. Returns an empty text after a message when
    /// there is no digit pair or the bytes are not whole blocks. `groupBits` is not used.
    std::u16string StringDecrypt(std::u16string_view hexText, std::u16string_view passPhrase,
                                 std::int32_t groupBits, std::int32_t keyBits);
    std::string StringDecrypt(std::string_view hexTextUtf8, std::string_view passPhraseUtf8,
                              std::int32_t groupBits, std::int32_t keyBits);

    /// Set the key from the pass phrase, then FileEncrypt / FileDecrypt (result dropped).
    /// `blockBits` is not used.
    void FileEncryptSimple(std::u16string_view plainFile, std::u16string_view cipherFile,
                           std::u16string_view passPhrase, std::int32_t blockBits,
                           std::int32_t keyBits);
    void FileDecryptSimple(std::u16string_view plainFile, std::u16string_view cipherFile,
                           std::u16string_view passPhrase, std::int32_t blockBits,
                           std::int32_t keyBits);

    // --- Bulk work and the hardware path -----------------------------------------------------

    /// Enciphers / deciphers `blocks` consecutive 16-byte blocks; `in` and `out` may be equal.
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;

    /// Where the block work runs, slowest first: the table-driven cipher, the AES instructions
    /// one block at a time, and the vector AES instructions on 2 or 4 blocks per register.
    enum class BlockPath { Tables, AesNi, Vaes256, Vaes512 };

    /// Whether this processor runs `path` (Tables always).
    static bool pathAvailable(BlockPath path);
    /// The fastest path of this processor that the environment allows (see above).
    static BlockPath preferredPath();
    /// Runs this object's block work on `path`. Returns false, keeping the current path, when
    /// the processor lacks it.
    bool setBlockPath(BlockPath path);
    BlockPath blockPath() const { return path_; }

    /// Whether this processor has AES instructions at all.
    static bool hardwareAvailable();
    /// The fastest hardware path (when available) or the table-driven cipher.
    void setUseHardware(bool use);
    bool usesHardware() const { return path_ != BlockPath::Tables; }

    /// The 32 key bytes made from a pass phrase (its ANSI bytes, cut or zero-padded).
    static std::array<std::uint8_t, 32> GetKeyBytes(std::u16string_view passPhrase);

    /// The hex text of `bytes`: two upper-case digits per byte, two spaces after every
    /// `bytesPerGroup` bytes but the last (no separators when `bytesPerGroup` is below 1).
    static std::u16string BytesToHexString(std::span<const std::uint8_t> bytes,
                                           std::int64_t bytesPerGroup);
    /// The bytes spelt by the hex digits of `text`, judged by the low 8 bits of each code unit;
    /// other characters are skipped, an unpaired last digit is dropped.
    static ByteArray HexStringToBytes(std::u16string_view text);

private:
    void requireKey(const char* operation) const;
    void encryptBlockTables(const std::uint8_t* in, std::uint8_t* out) const;
    void decryptBlockTables(const std::uint8_t* in, std::uint8_t* out) const;

    // Tables computed by every new object; see the constructor.
    std::uint32_t fTbl_[4][256];
    std::uint32_t fSub_[256];
    std::uint32_t rTbl_[4][256];
    std::uint32_t rSub_[256];
    std::uint32_t rCon_[10];

    std::int32_t rounds_ = 0;
    std::uint32_t encKey_[60] = {};
    std::uint32_t decKey_[60] = {};
    BlockPath path_ = BlockPath::Tables;
};

} // namespace pictavo::codec
