/*
 * Converts between Windows-1252 bytes, Unicode characters and UTF-8. One table covers the 32 bytes
 * where the code page and Latin-1 differ, and it is read by index one way and searched the other.
 * Utf8ToWindows1252 joins the two halves: it decodes one sequence at a time and looks up the byte
 * for each character.
 */
#include "platform/text_encoding.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Bytes 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char32_t, 32> kUpperControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t Windows1252Character(unsigned char byte)
{
    return byte < 0x80 || byte >= 0xA0 ? char32_t(byte) : kUpperControls[byte - 0x80];
}

bool IsUnassignedInWindows1252(unsigned char byte)
{
    // An unassigned byte is one whose table entry is its own number: 0x81 gives 0x0081, while 0x80
    // gives 0x20AC.
    return byte >= 0x80 && byte < 0xA0 && Windows1252Character(byte) == byte;
}

// Characters 0x80 to 0x9F get a byte only if the table holds them, so U+0081 gives 0x81 but U+0080
// gives "?".
char Windows1252Byte(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return char(character);
    for (std::size_t i = 0; i < kUpperControls.size(); ++i)
        if (kUpperControls[i] == character)
            return char(0x80 + i);
    return '?';
}

// Writes character only on success. Checking the second byte's range early rules out bad forms
// without testing the finished code.
std::size_t DecodeUtf8(std::string_view text, char32_t& character)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        // Continuation bytes, C0 and C1 (always overlong) and F5 upwards cannot start a sequence.
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC starts as
    // 2, becomes 0x82 and ends as 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    character = code;
    return length;
}

// Does not check its input: the caller must pass a valid character, as a surrogate would be
// encoded like any other.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t character = 0;
        const std::size_t length = DecodeUtf8(utf8, character);
        out += length == 0 ? '?' : Windows1252Byte(character);
        utf8.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

} // namespace platform
