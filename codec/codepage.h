#pragma once

#include <string>
#include <string_view>

namespace pictavo::codec {

/// The code page that texts become bytes in where the codec classes need bytes
/// ("the system ANSI code page"). GBK by default; any iconv name can be chosen.
void setAnsiCodePage(const std::string& iconvName);
std::string ansiCodePage();

/// Text (UTF-16 code units) to bytes in the ANSI code page. A character the code page lacks
/// becomes "?", as the platform's conversion does.
std::string toAnsi(std::u16string_view text);
/// Bytes in the ANSI code page to text. A byte sequence the code page cannot read becomes
/// U+003F for each unreadable byte.
std::u16string fromAnsi(std::string_view bytes);

/// Like fromAnsi, but a byte that the code page cannot read becomes the code unit U+DC00 + byte
/// (a lone low surrogate, which no readable text produces), so that toAnsiKeepingBytes gives
/// the bytes back exactly. For text that the code page reads, the same as fromAnsi.
std::u16string fromAnsiKeepingBytes(std::string_view bytes);
/// Like toAnsi, but the code units U+DC00 to U+DCFF become the bytes 00 to FF.
std::string toAnsiKeepingBytes(std::u16string_view text);

/// fromAnsi or fromAnsiKeepingBytes of a text that arrives in pieces, with the same result as
/// converting all pieces at once: a character split between two pieces is read whole.
class AnsiPieceReader {
public:
    explicit AnsiPieceReader(bool keepBytes);
    AnsiPieceReader(const AnsiPieceReader&) = delete;
    AnsiPieceReader& operator=(const AnsiPieceReader&) = delete;
    ~AnsiPieceReader();

    /// Replaces `text` by the characters that `bytes` completes; `last` marks the final piece.
    void read(std::string_view bytes, bool last, std::u16string& text);

private:
    void convert(std::string_view bytes, bool last, std::u16string& text);

    bool keepBytes_;
    bool asciiAsIs_; ///< the code page reads bytes below 0x80 as the same code units
    void* cd_;
    std::string pending_; ///< the start of a character that the next piece completes
    std::string wide_;
};

/// toAnsiKeepingBytes of a text that arrives in pieces, with the same result as converting all
/// pieces at once.
class AnsiPieceWriter {
public:
    /// Replaces `bytes` by the bytes of `text`; `last` marks the final piece.
    void write(std::u16string_view text, bool last, std::string& bytes);

private:
    std::u16string pending_; ///< a high surrogate that may pair with the next piece's start
};

/// UTF-8 conveniences. Invalid UTF-8 bytes become U+FFFD; lone surrogates become U+FFFD.
std::u16string fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

} // namespace pictavo::codec
