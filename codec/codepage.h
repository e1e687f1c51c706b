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

/// UTF-8 conveniences. Invalid UTF-8 bytes become U+FFFD; lone surrogates become U+FFFD.
std::u16string fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

} // namespace pictavo::codec
