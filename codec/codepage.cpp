/*
 * Converts text between UTF-16 code units, bytes in a selectable ANSI code page and UTF-8, by way
 * of iconv. The one-shot functions end in convertWith, which keeps a few open Converters for each
 * thread; the ANSI ones first copy pure ASCII straight across. iconv sees UTF-16 as UTF-16LE
 * bytes, which u16Bytes makes and fromU16Bytes reads back. The page name is process-wide state
 * behind a mutex and is looked up anew by each ANSI conversion that needs iconv, while an
 * AnsiPieceReader keeps the page it was built with.
 */
#include "codepage.h"

#include "codec_error.h"

#include <cerrno>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <type_traits>

namespace pictavo::codec {

namespace {

std::mutex& pageMutex() {
    static std::mutex m;
    return m;
}
// The caller must hold pageMutex() for as long as it uses the reference.
std::string& currentPage() {
    static std::string page = "GBK";
    return page;
}

/// One iconv descriptor per direction and page, reopened when the page changes.
class Converter {
public:
    // iconv_open takes the target first, the reverse of the order here. When it fails, the throw
    // leaves the object unbuilt, so the destructor never hands the invalid descriptor to
    // iconv_close.
    Converter(std::string from, std::string to) : from_(std::move(from)), to_(std::move(to)) {
        cd_ = iconv_open(to_.c_str(), from_.c_str());
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw CodecError(1, "codepage: iconv cannot convert from " + from_ + " to " + to_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { iconv_close(cd_); }

    bool matches(const std::string& from, const std::string& to) const {
        return from == from_ && to == to_;
    }

    /// Converts `in`; each unconvertible unit of `unitSize` input bytes becomes `replacement`,
    /// or, with `escapeBytes` (unit size 1, output UTF-16LE), the code unit U+DC00 + byte.
    std::string convert(std::string_view in, size_t unitSize, std::string_view replacement,
                        bool escapeBytes = false) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        // Only a first guess: on E2BIG the buffer is doubled. iconv has by then moved inPtr and
        // inLeft past what it converted, and written marks the end of the output, so the next
        // round goes on from there.
        out.resize(in.size() * 2 + 16);
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        size_t written = 0;
        while (inLeft > 0) {
            char* outPtr = out.data() + written;
            size_t outLeft = out.size() - written;
            size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            written = out.size() - outLeft;
            if (rc != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL: replace one unit and go on after it.
            char escaped[2] = {*inPtr, '\xDC'};
            if (escapeBytes)
                replacement = std::string_view(escaped, 2);
            size_t skip = std::min(unitSize, inLeft);
            inPtr += skip;
            inLeft -= skip;
            if (out.size() - written < replacement.size())
                out.resize(out.size() * 2 + replacement.size());
            out.replace(written, replacement.size(), replacement);
            written += replacement.size();
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(written);
        return out;
    }

private:
    std::string from_;
    std::string to_;
    iconv_t cd_;
};

std::string convertWith(const std::string& from, const std::string& to, std::string_view in,
                        size_t unitSize, std::string_view replacement, bool escapeBytes = false) {
    // A descriptor carries conversion state, so threads do not share them. Four slots hold both
    // ANSI directions of one page and both UTF-8 directions; after a page change, the new
    // converters take over the oldest slots.
    thread_local std::unique_ptr<Converter> converters[4];
    for (auto& c : converters)
        if (c && c->matches(from, to))
            return c->convert(in, unitSize, replacement, escapeBytes);
    // Replace the least recently opened slot.
    thread_local size_t next = 0;
    auto& slot = converters[next++ % 4];
    slot = std::make_unique<Converter>(from, to);
    return slot->convert(in, unitSize, replacement, escapeBytes);
}

bool isByteEscape(char16_t c) {
    return c >= 0xDC00 && c <= 0xDCFF;
}

std::string u16Bytes(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

// The casts to unsigned char stop a byte such as FD from being sign-extended, which would set
// every bit above it. The bytes FD FF give U+FFFD.
std::u16string fromU16Bytes(const std::string& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return text;
}

/// Lone surrogates cannot pass iconv; they become U+FFFD first.
std::u16string withoutLoneSurrogates(std::u16string_view text) {
    std::u16string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        char16_t c = out[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF)
                ++i;
            else
                out[i] = 0xFFFD;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            out[i] = 0xFFFD;
        }
    }
    return out;
}

/// Whether every unit is below 0x80, where all supported code pages agree with ASCII and no
/// conversion is needed.
template <typename Text> bool isAscii(const Text& text) {
    // The cast matters for char, which may be signed: byte 0x81 would otherwise be negative and
    // count as below 0x80.
    for (auto unit : text)
        if (static_cast<std::make_unsigned_t<decltype(unit)>>(unit) >= 0x80)
            return false;
    return true;
}

} // namespace

// The probe is opened before the name is stored, so if it throws, the former page stays in force.
void setAnsiCodePage(const std::string& iconvName) {
    // Fail early on a name iconv does not know.
    Converter probe("UTF-16LE", iconvName);
    std::lock_guard lock(pageMutex());
    currentPage() = iconvName;
}

std::string ansiCodePage() {
    std::lock_guard lock(pageMutex());
    return currentPage();
}

std::string toAnsi(std::u16string_view text) {
    if (isAscii(text))
        return std::string(text.begin(), text.end());
    return convertWith("UTF-16LE", ansiCodePage(), u16Bytes(withoutLoneSurrogates(text)), 2, "?");
}

std::u16string fromAnsi(std::string_view bytes) {
    if (isAscii(bytes))
        return std::u16string(bytes.begin(), bytes.end());
    // The replacement is "?" as two UTF-16LE bytes; its length is given because a C string would
    // end at the zero byte.
    return fromU16Bytes(convertWith(ansiCodePage(), "UTF-16LE", bytes, 1, std::string("?\0", 2)));
}

std::u16string fromAnsiKeepingBytes(std::string_view bytes) {
    if (isAscii(bytes))
        return std::u16string(bytes.begin(), bytes.end());
    // The empty replacement is never written: convert builds one from each unreadable byte, so
    // 0x81 becomes the bytes 81 DC, which read back as U+DC81.
    return fromU16Bytes(convertWith(ansiCodePage(), "UTF-16LE", bytes, 1, {}, true));
}

// Cuts the text at each byte escape, converts the run before it with toAnsi and appends the
// escape's low byte. The loop goes one step past the last unit so that the final run is converted
// too: a, b, U+DC81, c adds "ab", the byte 81 and then "c".
std::string toAnsiKeepingBytes(std::u16string_view text) {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isByteEscape(text[i]))
            continue;
        out += toAnsi(text.substr(start, i - start));
        if (i < text.size())
            out += static_cast<char>(text[i] & 0xFF);
        start = i + 1;
    }
    return out;
}

AnsiPieceReader::AnsiPieceReader(bool keepBytes) : keepBytes_(keepBytes) {
    const std::string page = ansiCodePage();
    cd_ = iconv_open("UTF-16LE", page.c_str());
    if (cd_ == reinterpret_cast<iconv_t>(-1))
        throw CodecError(1, "codepage: iconv cannot convert from " + page + " to UTF-16LE");
    // Reads all bytes below 0x80 once to learn whether they stand for themselves in this page;
    // only then may read() bypass iconv for ASCII pieces.
    std::string ascii(0x80, '\0');
    for (std::size_t i = 0; i < ascii.size(); ++i)
        ascii[i] = static_cast<char>(i);
    std::u16string read;
    convert(ascii, true, read);
    asciiAsIs_ = read == std::u16string(ascii.begin(), ascii.end());
    // The probe must not leave shift state behind for the first real piece.
    iconv(static_cast<iconv_t>(cd_), nullptr, nullptr, nullptr, nullptr);
}

AnsiPieceReader::~AnsiPieceReader() {
    iconv_close(static_cast<iconv_t>(cd_));
}

void AnsiPieceReader::read(std::string_view bytes, bool last, std::u16string& text) {
    // A waiting character start rules out the shortcut even for an all-ASCII piece, since in GBK
    // the second byte of a character can lie below 0x80: a piece ending in 81 and one starting
    // with 40 together hold the character 81 40.
    if (pending_.empty() && asciiAsIs_ && isAscii(bytes)) {
        text.assign(bytes.begin(), bytes.end());
        return;
    }
    if (pending_.empty()) {
        convert(bytes, last, text);
        return;
    }
    std::string joined = std::move(pending_);
    pending_.clear();
    joined.append(bytes);
    convert(joined, last, text);
}

// As Converter::convert, but an incomplete character at the end of a piece that is not the last
// waits for the next piece, and the conversion state carries over.
void AnsiPieceReader::convert(std::string_view in, bool last, std::u16string& text) {
    auto cd = static_cast<iconv_t>(cd_);
    wide_.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t written = 0;
    while (inLeft > 0) {
        char* outPtr = wide_.data() + written;
        size_t outLeft = wide_.size() - written;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        written = wide_.size() - outLeft;
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            wide_.resize(wide_.size() * 2);
            continue;
        }
        // iconv reports EINVAL for a character cut off by the end of the input. Its bytes wait for
        // the next read(); in the last piece nothing can complete it, so it is replaced byte by
        // byte below.
        if (errno == EINVAL && !last) {
            pending_.assign(inPtr, inLeft);
            break;
        }
        if (wide_.size() - written < 2)
            wide_.resize(wide_.size() * 2 + 2);
        wide_[written] = keepBytes_ ? *inPtr : '?';
        wide_[written + 1] = keepBytes_ ? '\xDC' : '\0';
        written += 2;
        ++inPtr;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    text.resize(written / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(wide_[2 * i]) |
                                        (static_cast<unsigned char>(wide_[2 * i + 1]) << 8));
}

// A held surrogate goes in front of the new text. A piece that is just a high surrogate gives no
// bytes until the next call, so the final call must set last, even if its text is empty.
void AnsiPieceWriter::write(std::u16string_view text, bool last, std::string& bytes) {
    std::u16string joined = std::move(pending_);
    pending_.clear();
    joined.append(text);
    // A high surrogate at the end may start a pair that the next piece ends.
    if (!last && !joined.empty() && joined.back() >= 0xD800 && joined.back() <= 0xDBFF) {
        pending_.assign(1, joined.back());
        joined.pop_back();
    }
    bytes = toAnsiKeepingBytes(joined);
}

std::u16string fromUtf8(std::string_view utf8) {
    return fromU16Bytes(convertWith("UTF-8", "UTF-16LE", utf8, 1, std::string("\xFD\xFF", 2)));
}

std::string toUtf8(std::u16string_view text) {
    return convertWith("UTF-16LE", "UTF-8", u16Bytes(withoutLoneSurrogates(text)), 2,
                       "\xEF\xBF\xBD");
}

} // namespace pictavo::codec
