/*
 * Computes MD5 digests of texts, files and byte ranges and writes them as hex digits. Data goes
 * through feed(), which hands full 64-byte blocks to transform() and holds a remainder in block_
 * until more arrives. MD5Final() sends its padding down the same path; after that state_ is the
 * digest and the getters just format it. One message takes MD5Init, any number of MD5Update calls,
 * then MD5Final. A finished object refuses more data until MD5Init, while the Digest functions run
 * that whole sequence themselves.
 */
#include "md5.h"

#include "codec_error.h"
#include "codepage.h"
#include "encrypt_decrypt_io.h"

#include <bit>
#include <cstring>
#include <memory>

namespace pictavo::codec {

namespace {

constexpr std::uint32_t kInitial[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// memcpy lets p have any alignment. MD5 reads its words least significant byte first, so a
// big-endian machine has to swap: bytes 01 02 03 04 give 0x04030201 on both.
inline std::uint32_t loadLe32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

// One step of each round. The message word and the constant are added to `a` before the round
// function, which shortens the dependency chain through b, c and d. G is written with an
// addition in place of the OR (the two terms never share a set bit), and I's NOT of d is folded
// into the expression, which compilers turn into ANDN/ORN forms where available.
#define MD5_F(a, b, c, d, x, s, t)                                                                 \
    a += (x) + (t);                                                                                \
    a += ((d) ^ ((b) & ((c) ^ (d))));                                                              \
    a = std::rotl(a, s) + (b)
// Where a bit of d is set, G takes the bit of b, elsewhere that of c. Like the other step macros
// it expands to several bare statements and uses its arguments more than once, so pass plain
// variables and don't put it under an if without braces.
#define MD5_G(a, b, c, d, x, s, t)                                                                 \
    a += (x) + (t);                                                                                \
    a += ((~(d)) & (c));                                                                           \
    a += ((d) & (b));                                                                              \
    a = std::rotl(a, s) + (b)
#define MD5_H(a, b, c, d, x, s, t)                                                                 \
    a += (x) + (t);                                                                                \
    a += ((b) ^ (c) ^ (d));                                                                        \
    a = std::rotl(a, s) + (b)
#define MD5_I(a, b, c, d, x, s, t)                                                                 \
    a += (x) + (t);                                                                                \
    a += ((c) ^ ((b) | ~(d)));                                                                     \
    a = std::rotl(a, s) + (b)

/// RFC 1321's MD5Transform over `blocks` consecutive 64-byte blocks.
void transform(std::uint32_t state[4], const std::uint8_t* data, std::size_t blocks) {
    // The registers live in locals for the whole run of blocks and go back to state once, at the
    // end. With blocks == 0 the state comes out unchanged.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; blocks > 0; --blocks, data += 64) {
        const std::uint32_t x0 = loadLe32(data + 0), x1 = loadLe32(data + 4),
                            x2 = loadLe32(data + 8), x3 = loadLe32(data + 12),
                            x4 = loadLe32(data + 16), x5 = loadLe32(data + 20),
                            x6 = loadLe32(data + 24), x7 = loadLe32(data + 28),
                            x8 = loadLe32(data + 32), x9 = loadLe32(data + 36),
                            x10 = loadLe32(data + 40), x11 = loadLe32(data + 44),
                            x12 = loadLe32(data + 48), x13 = loadLe32(data + 52),
                            x14 = loadLe32(data + 56), x15 = loadLe32(data + 60);
        // Kept for the additions after the last round, which mix the block's result with the state
        // it started from.
        const std::uint32_t aa = a, bb = b, cc = c, dd = d;

        // Each step updates the register named first. The argument order rotates (a, d, c, b)
        // instead of the values being moved, so after four steps the names line up again.
        MD5_F(a, b, c, d, x0, 7, 0xd76aa478u);
        MD5_F(d, a, b, c, x1, 12, 0xe8c7b756u);
        MD5_F(c, d, a, b, x2, 17, 0x242070dbu);
        MD5_F(b, c, d, a, x3, 22, 0xc1bdceeeu);
        MD5_F(a, b, c, d, x4, 7, 0xf57c0fafu);
        MD5_F(d, a, b, c, x5, 12, 0x4787c62au);
        MD5_F(c, d, a, b, x6, 17, 0xa8304613u);
        MD5_F(b, c, d, a, x7, 22, 0xfd469501u);
        MD5_F(a, b, c, d, x8, 7, 0x698098d8u);
        MD5_F(d, a, b, c, x9, 12, 0x8b44f7afu);
        MD5_F(c, d, a, b, x10, 17, 0xffff5bb1u);
        MD5_F(b, c, d, a, x11, 22, 0x895cd7beu);
        MD5_F(a, b, c, d, x12, 7, 0x6b901122u);
        MD5_F(d, a, b, c, x13, 12, 0xfd987193u);
        MD5_F(c, d, a, b, x14, 17, 0xa679438eu);
        MD5_F(b, c, d, a, x15, 22, 0x49b40821u);

        // Round two takes the message words in steps of five from x1, modulo 16: 1, 6, 11, 0, 5
        // and so on.
        MD5_G(a, b, c, d, x1, 5, 0xf61e2562u);
        MD5_G(d, a, b, c, x6, 9, 0xc040b340u);
        MD5_G(c, d, a, b, x11, 14, 0x265e5a51u);
        MD5_G(b, c, d, a, x0, 20, 0xe9b6c7aau);
        MD5_G(a, b, c, d, x5, 5, 0xd62f105du);
        MD5_G(d, a, b, c, x10, 9, 0x02441453u);
        MD5_G(c, d, a, b, x15, 14, 0xd8a1e681u);
        MD5_G(b, c, d, a, x4, 20, 0xe7d3fbc8u);
        MD5_G(a, b, c, d, x9, 5, 0x21e1cde6u);
        MD5_G(d, a, b, c, x14, 9, 0xc33707d6u);
        MD5_G(c, d, a, b, x3, 14, 0xf4d50d87u);
        MD5_G(b, c, d, a, x8, 20, 0x455a14edu);
        MD5_G(a, b, c, d, x13, 5, 0xa9e3e905u);
        MD5_G(d, a, b, c, x2, 9, 0xfcefa3f8u);
        MD5_G(c, d, a, b, x7, 14, 0x676f02d9u);
        MD5_G(b, c, d, a, x12, 20, 0x8d2a4c8au);

        // Round three steps by three from x5, modulo 16: 5, 8, 11, 14, 1.
        MD5_H(a, b, c, d, x5, 4, 0xfffa3942u);
        MD5_H(d, a, b, c, x8, 11, 0x8771f681u);
        MD5_H(c, d, a, b, x11, 16, 0x6d9d6122u);
        MD5_H(b, c, d, a, x14, 23, 0xfde5380cu);
        MD5_H(a, b, c, d, x1, 4, 0xa4beea44u);
        MD5_H(d, a, b, c, x4, 11, 0x4bdecfa9u);
        MD5_H(c, d, a, b, x7, 16, 0xf6bb4b60u);
        MD5_H(b, c, d, a, x10, 23, 0xbebfbc70u);
        MD5_H(a, b, c, d, x13, 4, 0x289b7ec6u);
        MD5_H(d, a, b, c, x0, 11, 0xeaa127fau);
        MD5_H(c, d, a, b, x3, 16, 0xd4ef3085u);
        MD5_H(b, c, d, a, x6, 23, 0x04881d05u);
        MD5_H(a, b, c, d, x9, 4, 0xd9d4d039u);
        MD5_H(d, a, b, c, x12, 11, 0xe6db99e5u);
        MD5_H(c, d, a, b, x15, 16, 0x1fa27cf8u);
        MD5_H(b, c, d, a, x2, 23, 0xc4ac5665u);

        // Round four steps by seven from x0, modulo 16: 0, 7, 14, 5, 12.
        MD5_I(a, b, c, d, x0, 6, 0xf4292244u);
        MD5_I(d, a, b, c, x7, 10, 0x432aff97u);
        MD5_I(c, d, a, b, x14, 15, 0xab9423a7u);
        MD5_I(b, c, d, a, x5, 21, 0xfc93a039u);
        MD5_I(a, b, c, d, x12, 6, 0x655b59c3u);
        MD5_I(d, a, b, c, x3, 10, 0x8f0ccc92u);
        MD5_I(c, d, a, b, x10, 15, 0xffeff47du);
        MD5_I(b, c, d, a, x1, 21, 0x85845dd1u);
        MD5_I(a, b, c, d, x8, 6, 0x6fa87e4fu);
        MD5_I(d, a, b, c, x15, 10, 0xfe2ce6e0u);
        MD5_I(c, d, a, b, x6, 15, 0xa3014314u);
        MD5_I(b, c, d, a, x13, 21, 0x4e0811a1u);
        MD5_I(a, b, c, d, x4, 6, 0xf7537e82u);
        MD5_I(d, a, b, c, x11, 10, 0xbd3af235u);
        MD5_I(c, d, a, b, x2, 15, 0x2ad7d2bbu);
        MD5_I(b, c, d, a, x9, 21, 0xeb86d391u);

        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

// Copies char by char, which is a correct conversion for ASCII alone; the callers pass just digits
// and a minus sign.
std::u16string widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The cast makes values from 0x80000000 up negative: 0xEFCDAB89, register B right after MD5Init,
// becomes -271733879.
std::u16string registerText(std::uint32_t value) {
    return widen(std::to_string(static_cast<std::int32_t>(value)));
}

} // namespace

// state_ and block_ have no initialisers in the class, so this call is what gives them defined
// contents.
CMD5Encrypt::CMD5Encrypt() {
    MD5Init();
}

std::u16string CMD5Encrypt::RegisterA() const {
    return registerText(state_[0]);
}
std::u16string CMD5Encrypt::RegisterB() const {
    return registerText(state_[1]);
}
std::u16string CMD5Encrypt::RegisterC() const {
    return registerText(state_[2]);
}
std::u16string CMD5Encrypt::RegisterD() const {
    return registerText(state_[3]);
}

// Drops whatever message was in progress and lifts the finished state. Just the first byteCount_ %
// 64 bytes of block_ carry meaning, so the digest doesn't depend on the clearing.
void CMD5Encrypt::MD5Init() {
    std::memcpy(state_, kInitial, sizeof state_);
    byteCount_ = 0;
    std::memset(block_, 0, sizeof block_);
    finished_ = false;
}

// Doesn't look at finished_; callers check it or start from a fresh state. MD5Final relies on this
// to push the padding through.
void CMD5Encrypt::feed(const std::uint8_t* data, std::size_t size) {
    // Must be taken before byteCount_ grows, since it is the number of bytes already waiting in
    // block_.
    std::size_t used = static_cast<std::size_t>(byteCount_ % 64);
    byteCount_ += size;
    if (used > 0) {
        // Tops up the waiting block first. With 60 bytes held and 10 coming in, 4 complete the
        // block, it is transformed, and the other 6 start the next one.
        std::size_t take = std::min(size, 64 - used);
        std::memcpy(block_ + used, data, take);
        data += take;
        size -= take;
        if (used + take < 64)
            return;
        transform(state_, block_, 1);
    }
    // Full blocks are digested straight from the caller's memory. block_ is empty at this point,
    // so the order of the bytes is kept.
    if (size >= 64) {
        transform(state_, data, size / 64);
        data += size / 64 * 64;
        size %= 64;
    }
    if (size > 0)
        std::memcpy(block_, data, size);
}

void CMD5Encrypt::MD5Update(std::int64_t length, std::span<const std::uint8_t> bytes) {
    if (finished_)
        throw CodecError(1, "CMD5Encrypt.MD5Update: the message is finished; call MD5Init first");
    // Tested before the cast below, which would turn -1 into a huge unsigned number and report it
    // as error 9 instead of 1.
    if (length < 0)
        throw CodecError(1, "CMD5Encrypt.MD5Update: negative length");
    // A span longer than length is accepted; the bytes beyond length are ignored.
    if (static_cast<std::uint64_t>(length) > bytes.size())
        throw CodecError(9, "Subscript out of range");
    feed(bytes.data(), static_cast<std::size_t>(length));
}

void CMD5Encrypt::MD5Update(std::span<const std::uint8_t> bytes) {
    MD5Update(static_cast<std::int64_t>(bytes.size()), bytes);
}

void CMD5Encrypt::MD5Final() {
    if (finished_)
        throw CodecError(1, "CMD5Encrypt.MD5Final: the message is finished; call MD5Init first");
    // The length is taken before the padding goes in; RFC 1321 keeps it modulo 2^64 bits.
    const std::uint64_t bits = byteCount_ * 8u;
    // The largest case is 56 bytes held: 64 bytes of padding plus 8 of length make 72. The bytes
    // after the leading 0x80 start as zeros.
    std::uint8_t padding[72] = {0x80};
    std::size_t used = static_cast<std::size_t>(byteCount_ % 64);
    // The padding ends 8 bytes short of a block end and is at least one byte long. With 55 bytes
    // held it is 1 byte and everything fits one block; with 56 it is 64 and a second block is
    // needed.
    std::size_t padLength = used < 56 ? 56 - used : 120 - used;
    // The bit count goes in least significant byte first, as MD5 expects.
    for (int i = 0; i < 8; ++i)
        padding[padLength + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    // Brings the total to a multiple of 64, so transform() has run on all of it and nothing stays
    // in block_.
    feed(padding, padLength + 8);
    finished_ = true;
}

// Works on the registers as they stand, so before MD5Final it shows an intermediate state and not
// a digest.
std::string CMD5Encrypt::hexValues() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex(32, '0');
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 4; ++i) {
            // Takes the low byte first: a register of 0x67452301 is written as 01234567.
            auto byte = static_cast<std::uint8_t>(state_[r] >> (8 * i));
            hex[static_cast<std::size_t>(8 * r + 2 * i)] = digits[byte >> 4];
            hex[static_cast<std::size_t>(8 * r + 2 * i + 1)] = digits[byte & 15];
        }
    return hex;
}

std::u16string CMD5Encrypt::GetValues() const {
    return widen(hexValues());
}

std::int32_t CMD5Encrypt::LongLeftRotate(std::int32_t value, std::int32_t bits) {
    // The remainder keeps the sign of bits: 33 rotates by 1, while 32, 0 and -1 return value as it
    // is. The rotation is done unsigned, so the top bit wraps round to the bottom.
    std::int32_t count = bits % 32;
    if (count < 1)
        return value;
    return static_cast<std::int32_t>(std::rotl(static_cast<std::uint32_t>(value), count));
}

std::u16string CMD5Encrypt::DigestStrToHexStr(std::u16string_view text) {
    std::string bytes = toAnsi(text);
    // MD5Init discards any message being fed through MD5Update; afterwards the object holds this
    // text's digest and is finished.
    MD5Init();
    feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    MD5Final();
    return GetValues();
}

std::string CMD5Encrypt::DigestStrToHexStr(std::string_view utf8Text) {
    // The UTF-16 overload's result is dropped because the digest stays in state_, from where
    // hexValues() writes it without a conversion back.
    DigestStrToHexStr(std::u16string_view(fromUtf8(utf8Text)));
    return hexValues();
}

std::u16string CMD5Encrypt::DigestFileToHexStr(const std::filesystem::path& fileName) {
    // 256 KiB pieces read ahead on a second thread: the reading overlaps the digest, and the
    // memory use stays small for any file size.
    io::ReadAhead in(fileName, std::size_t{1} << 18);
    // Comes after the reader is constructed, so if that throws, the object keeps its earlier
    // state.
    MD5Init();
    // An empty piece marks the end of the file. Pieces can have any size, as feed() carries
    // partial blocks over.
    for (std::string_view piece = in.next(); !piece.empty(); piece = in.next())
        feed(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
    MD5Final();
    return GetValues();
}

std::string CMD5Encrypt::hexDigest(std::span<const std::uint8_t> bytes) {
    // A local object keeps this call apart from every other one; being new, it can't be finished,
    // so feed() is called without the checks of MD5Update.
    CMD5Encrypt md5;
    md5.feed(bytes.data(), bytes.size());
    md5.MD5Final();
    return md5.hexValues();
}

} // namespace pictavo::codec
