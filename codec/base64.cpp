#include "base64.h"

#include "codec_error.h"
#include "codepage.h"
#include "encrypt_decrypt_io.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace pictavo::codec {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

/// Two output characters for every 12-bit value, first character in the low byte.
constexpr std::array<std::uint16_t, 4096> makePairTable() {
    std::array<std::uint16_t, 4096> t{};
    for (unsigned v = 0; v < 4096; ++v)
        t[v] = static_cast<std::uint16_t>(static_cast<unsigned char>(kAlphabet[v >> 6]) |
                                          (static_cast<unsigned char>(kAlphabet[v & 63]) << 8));
    return t;
}
constexpr auto kPairs = makePairTable();

constexpr std::array<std::uint8_t, 256> makeValueTable() {
    std::array<std::uint8_t, 256> t{}; // characters outside the alphabet count as 0
    for (unsigned i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return t;
}
constexpr auto kValues = makeValueTable();

/// For character position p of a group: the bits that the character's 6-bit value contributes
/// to the group's three output bytes, laid out as a little-endian word (byte 0 first).
constexpr std::array<std::uint32_t, 256> makeDecodeTable(int p) {
    std::array<std::uint32_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) {
        std::uint32_t v = static_cast<std::uint32_t>(kValues[c]) << (18 - 6 * p); // 24-bit group
        std::uint32_t b0 = (v >> 16) & 0xFF, b1 = (v >> 8) & 0xFF, b2 = v & 0xFF;
        t[c] = b0 | (b1 << 8) | (b2 << 16);
    }
    return t;
}
constexpr auto kDecode0 = makeDecodeTable(0);
constexpr auto kDecode1 = makeDecodeTable(1);
constexpr auto kDecode2 = makeDecodeTable(2);
constexpr auto kDecode3 = makeDecodeTable(3);

inline std::uint64_t load64(const void* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline std::uint32_t decodeWord(const unsigned char* c) {
    return kDecode0[c[0]] | kDecode1[c[1]] | kDecode2[c[2]] | kDecode3[c[3]];
}

/// Decodes `groups` whole groups of four characters into exactly 3 * groups bytes.
void decodeGroups(const char* input, std::size_t groups, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(input);
    if constexpr (kLittleEndian) {
        // Two groups per step; each 4-byte store leaves one spare byte that the next store
        // overwrites, so the loop stops while a group is still left for the exact tail below.
        while (groups > 2) {
            std::uint64_t x = load64(in);
            std::uint32_t w0 = kDecode0[x & 0xFF] | kDecode1[(x >> 8) & 0xFF] |
                               kDecode2[(x >> 16) & 0xFF] | kDecode3[(x >> 24) & 0xFF];
            std::uint32_t w1 = kDecode0[(x >> 32) & 0xFF] | kDecode1[(x >> 40) & 0xFF] |
                               kDecode2[(x >> 48) & 0xFF] | kDecode3[x >> 56];
            std::memcpy(out, &w0, 4);
            std::memcpy(out + 3, &w1, 4);
            in += 8;
            out += 6;
            groups -= 2;
        }
    }
    for (; groups > 0; --groups, in += 4, out += 3) {
        std::uint32_t w = decodeWord(in);
        out[0] = static_cast<char>(w & 0xFF);
        out[1] = static_cast<char>((w >> 8) & 0xFF);
        out[2] = static_cast<char>((w >> 16) & 0xFF);
    }
}

/// How many bytes of the final group stand for "=" padding.
std::size_t paddingBytes(const char* lastGroup) {
    if (lastGroup[3] != '=')
        return 0;
    return lastGroup[2] == '=' ? 2 : 1;
}

/// Decodes a whole input that ends the data: applies the length rule and drops padding.
/// Returns the number of bytes written to `out` (room for 3 per group), or nothing.
std::optional<std::size_t> decodeFinal(const char* in, std::size_t length, char* out) {
    std::size_t rest = length % 4;
    if (rest == 2 || rest == 3)
        return std::nullopt;
    std::size_t groups = length / 4;
    decodeGroups(in, groups, out);
    std::size_t bytes = groups * 3;
    if (groups > 0)
        bytes -= paddingBytes(in + (groups - 1) * 4);
    return bytes;
}

std::u16string widen(const std::string& ascii) {
    std::u16string text(ascii.size(), u'\0');
    for (std::size_t i = 0; i < ascii.size(); ++i)
        text[i] = static_cast<unsigned char>(ascii[i]);
    return text;
}

/// The text ends before its first NUL character.
std::u16string cutAtNull(std::u16string text) {
    std::size_t nul = text.find(u'\0');
    if (nul != std::u16string::npos)
        text.resize(nul);
    return text;
}

} // namespace

namespace base64 {

void encode(const unsigned char* in, std::size_t n, char* out) {
    std::size_t i = 0;
    if constexpr (kLittleEndian) {
        // Six input bytes per half step, read as one big-endian word, four table look-ups of
        // 12 bits each, one 8-byte store.
        while (n - i >= 14) {
            std::uint64_t v = __builtin_bswap64(load64(in + i));
            std::uint64_t w = std::uint64_t{kPairs[(v >> 52) & 0xFFF]} |
                              std::uint64_t{kPairs[(v >> 40) & 0xFFF]} << 16 |
                              std::uint64_t{kPairs[(v >> 28) & 0xFFF]} << 32 |
                              std::uint64_t{kPairs[(v >> 16) & 0xFFF]} << 48;
            std::uint64_t u = __builtin_bswap64(load64(in + i + 6));
            std::uint64_t x = std::uint64_t{kPairs[(u >> 52) & 0xFFF]} |
                              std::uint64_t{kPairs[(u >> 40) & 0xFFF]} << 16 |
                              std::uint64_t{kPairs[(u >> 28) & 0xFFF]} << 32 |
                              std::uint64_t{kPairs[(u >> 16) & 0xFFF]} << 48;
            std::memcpy(out, &w, 8);
            std::memcpy(out + 8, &x, 8);
            i += 12;
            out += 16;
        }
    }
    for (; n - i >= 3; i += 3, out += 4) {
        std::uint32_t v =
            (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        std::uint16_t hi = kPairs[v >> 12], lo = kPairs[v & 0xFFF];
        out[0] = static_cast<char>(hi & 0xFF);
        out[1] = static_cast<char>(hi >> 8);
        out[2] = static_cast<char>(lo & 0xFF);
        out[3] = static_cast<char>(lo >> 8);
    }
    if (n - i == 1) {
        unsigned b0 = in[i];
        out[0] = kAlphabet[b0 >> 2];
        out[1] = kAlphabet[(b0 & 3) << 4];
        out[2] = '=';
        out[3] = '=';
    } else if (n - i == 2) {
        unsigned b0 = in[i], b1 = in[i + 1];
        out[0] = kAlphabet[b0 >> 2];
        out[1] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out[2] = kAlphabet[(b1 & 15) << 2];
        out[3] = '=';
    }
}

std::string encode(std::string_view bytes) {
    std::string out(encodedLength(bytes.size()), '\0');
    encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
    return out;
}

std::optional<std::string> decode(std::string_view chars) {
    std::string out(chars.size() / 4 * 3, '\0');
    auto written = decodeFinal(chars.data(), chars.size(), out.data());
    if (!written)
        return std::nullopt;
    out.resize(*written);
    return out;
}

} // namespace base64

std::u16string CBase64EnDeCode::Base64StringEncode(std::u16string_view text) const {
    try {
        return widen(base64::encode(toAnsi(text)));
    } catch (const std::exception&) {
        return {};
    }
}

std::u16string CBase64EnDeCode::Base64StringDecode(std::u16string_view base64Text) const {
    try {
        auto bytes = base64::decode(toAnsi(base64Text));
        if (!bytes)
            return {};
        return cutAtNull(fromAnsi(*bytes));
    } catch (const std::exception&) {
        return {};
    }
}

std::string CBase64EnDeCode::Base64StringEncode(std::string_view utf8Text) const {
    return toUtf8(Base64StringEncode(std::u16string_view(fromUtf8(utf8Text))));
}

std::string CBase64EnDeCode::Base64StringDecode(std::string_view utf8Base64Text) const {
    return toUtf8(Base64StringDecode(std::u16string_view(fromUtf8(utf8Base64Text))));
}

namespace {
// Input pieces: a multiple of 3 bytes for encoding, of 4 characters for decoding. They are
// read ahead and written behind on other threads, so that the system calls overlap the work.
constexpr std::size_t kEncodePiece = 3 * (std::size_t{1} << 18);
constexpr std::size_t kDecodePiece = 4 * (std::size_t{1} << 18);
} // namespace

bool CBase64EnDeCode::Base64FileEncode(const std::filesystem::path& plainFile,
                                       const std::filesystem::path& encodedFile) const {
    try {
        io::refuseOutputOverInput(plainFile, encodedFile);
        io::ReadAhead in(plainFile, kEncodePiece);
        io::WriteBehind out(encodedFile, base64::encodedLength(kEncodePiece));
        // Every piece but the last is whole, so only the last can end in a partial group.
        for (std::string_view piece = in.next(); !piece.empty(); piece = in.next()) {
            base64::encode(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(),
                           out.buffer());
            out.submit(base64::encodedLength(piece.size()));
        }
        out.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CBase64EnDeCode::Base64FileDecode(const std::filesystem::path& plainFile,
                                       const std::filesystem::path& encodedFile) const {
    try {
        io::refuseOutputOverInput(encodedFile, plainFile);
        io::ReadAhead in(encodedFile, kDecodePiece);
        io::WriteBehind out(plainFile, kDecodePiece / 4 * 3 + 8);
        // The last group of each piece is held back until it is known whether more follows:
        // only the final group can carry padding, and the length rule applies to the whole.
        // Every piece but the last is a multiple of 4, so what is held back is one whole group
        // except at the end.
        char pending[8];
        std::size_t pendingLength = 0;
        for (std::string_view piece = in.next();; piece = in.next()) {
            if (piece.empty()) {
                auto bytes = decodeFinal(pending, pendingLength, out.buffer());
                if (!bytes)
                    return false;
                out.submit(*bytes);
                break;
            }
            if (piece.size() < 4) { // the end: what is held back is part of the final group
                std::memcpy(pending + pendingLength, piece.data(), piece.size());
                pendingLength += piece.size();
                continue;
            }
            char* plain = out.buffer();
            std::size_t written = 0;
            if (pendingLength > 0) {
                decodeGroups(pending, 1, plain);
                written = 3;
            }
            std::size_t keep = piece.size() % 4 + (piece.size() >= 4 ? 4 : 0);
            std::size_t groups = (piece.size() - keep) / 4;
            decodeGroups(piece.data(), groups, plain + written);
            written += groups * 3;
            pendingLength = keep;
            std::memcpy(pending, piece.data() + groups * 4, keep);
            out.submit(written);
        }
        out.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pictavo::codec
