// Record text is Windows-1252 bytes; the screen and the clipboard speak UTF-8.
// The crossings between them, and the UTF-8 reading they share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Every byte has a character: the five the code page leaves undefined map to
// the control characters of the same number, as Windows maps them, so any
// bytes survive the round trip.
std::string Windows1252ToUtf8(std::string_view bytes);
// The character of one byte, by the same rule.
char32_t Windows1252Character(unsigned char byte);
// A character the code page lacks, and each byte of a malformed sequence,
// becomes "?".
std::string Utf8ToWindows1252(std::string_view utf8);

// The five bytes the code page leaves undefined: 0x81, 0x8D, 0x8F, 0x90, 0x9D.
bool IsUndefinedInWindows1252(unsigned char byte);
// The byte of a character; "?" for one the code page lacks.
char Windows1252Byte(char32_t ch);
// The length of the well-formed UTF-8 sequence at `at` and its character; 0
// when the bytes there are no UTF-8 (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& ch);

} // namespace platform
