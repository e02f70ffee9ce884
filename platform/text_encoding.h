// The two encodings texts come in: the Windows-1252 code page of record texts
// and UTF-8, the screen's and the file system's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The character of a byte. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for themselves, as the system's own
// conversion has it.
char32_t Windows1252Character(unsigned char byte);
bool IsUnassignedInWindows1252(unsigned char byte);
// The byte of a character; "?" for one the code page lacks.
char Windows1252Byte(char32_t character);

// The length of the well-formed UTF-8 sequence at the start of text (no
// overlong forms, no surrogates, nothing above U+10FFFF) with its character;
// 0 when the text does not start with one.
std::size_t DecodeUtf8(std::string_view text, char32_t& character);
void AppendUtf8(std::string& out, char32_t character);

// UTF-8 text in the code page: a character it lacks, and every byte that is
// no part of a well-formed sequence, becomes "?".
std::string Utf8ToWindows1252(std::string_view utf8);

} // namespace platform
