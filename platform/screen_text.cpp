#include "platform/screen_text.h"

#include <array>
#include <cstdint>
#include <ostream>

namespace platform {
namespace {

constexpr char32_t kLacking = 0;

// Windows-1252 from 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char32_t, 32> kUpperControls{
    0x20AC, kLacking, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kLacking, 0x017D, kLacking,
    kLacking, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kLacking, 0x017E, 0x0178,
};

char32_t CharacterOf(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char32_t character = kUpperControls[byte - 0x80];
    return character == kLacking ? U'?' : character;
}

char ByteOf(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return char(character);
    for (std::size_t i = 0; i < kUpperControls.size(); ++i)
        if (kUpperControls[i] == character)
            return char(0x80 + i);
    return '?';
}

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

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80)
        return 1;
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
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

} // namespace

ScreenText::ScreenText(const CString& recordText)
{
    m_utf8.reserve(std::size_t(recordText.GetLength()));
    for (char byte : recordText.view())
        AppendUtf8(m_utf8, CharacterOf(static_cast<unsigned char>(byte)));
}

ScreenText ScreenText::OfPath(const std::filesystem::path& path)
{
    return FromUtf8(path.native());
}

ScreenText ScreenText::FromUtf8(std::string_view utf8)
{
    ScreenText text;
    while (!utf8.empty()) {
        const std::size_t length = SequenceLength(utf8);
        if (length == 0) {
            text.m_utf8 += '?';
            utf8.remove_prefix(1);
        } else {
            text.m_utf8 += utf8.substr(0, length);
            utf8.remove_prefix(length);
        }
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const ScreenText& text)
{
    return out << text.m_utf8;
}

wxString ToWx(const CString& recordText)
{
    return ToWx(ScreenText(recordText));
}

wxString ToWx(const ScreenText& text)
{
    return wxString::FromUTF8(text.Utf8().data(), text.Utf8().size());
}

CString FromWx(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar character : text)
        bytes += ByteOf(char32_t(character.GetValue()));
    return CString(std::move(bytes));
}

} // namespace platform
