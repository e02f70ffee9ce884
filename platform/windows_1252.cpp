/*
 * Carries text between Windows-1252 bytes and UTF-8 in both directions. Going out, each byte is
 * mapped to its character through a small table and encoded; coming in, each sequence is decoded,
 * checked and matched to a byte. Malformed input never stops a conversion: it costs one "?" per
 * rejected byte.
 */
#include "platform/windows_1252.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

// The characters of bytes 0x80 to 0x9F; every other byte is its own code point.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough here, because the only characters passed in come from single code page
// bytes, the highest being U+2122.
void AppendUtf8(char32_t ch, std::string& out)
{
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

} // namespace

char Windows1252Byte(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return char(ch);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == ch)
            return char(0x80 + i);
    return '?';
}

// Needs at below text.size(), since the lead byte is read before any length check. On a result of
// 0, ch may already hold a partial value, so callers must test the length first.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& ch)
{
    struct Form {
        std::uint8_t mask, lead;
        std::size_t length;
        char32_t min;
    };
    // Each row gives the lead's mask and pattern, the length, and the smallest character that
    // needs that length. The patterns exclude one another, so at most one row matches.
    static constexpr Form kForms[] = {
        {0x80, 0x00, 1, 0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const auto lead = std::uint8_t(text[at]);
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if ((lead & f.mask) == f.lead)
            form = &f;
    if (!form)
        return 0;
    const std::size_t length = form->length;
    const char32_t min = form->min;
    // The bits outside the mask are payload: for a three-byte lead, ~0xF0 leaves 0x0F.
    ch = lead & char32_t(~form->mask & 0xFF);
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = std::uint8_t(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        ch = (ch << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused as overlong. F5
    // passes the lead test but gives at least 0x140000, so it fails here.
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return 0;
    return length;
}

bool IsUndefinedInWindows1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] == byte;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    // The cast matters where char is signed: a negative value must become 0x80 to 0xFF before the
    // lookup.
    for (char byte : bytes)
        AppendUtf8(Windows1252Character(std::uint8_t(byte)), out);
    return out;
}

char32_t Windows1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t(byte);
}

std::string Utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t ch = 0;
        const std::size_t length = DecodeUtf8(utf8, at, ch);
        if (length == 0) {
            out += '?';
            ++at;
            continue;
        }
        out += Windows1252Byte(ch);
        at += length;
    }
    return out;
}

} // namespace platform
