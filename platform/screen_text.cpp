/*
 * Turns record text, paths and UTF-8 into ScreenText or wxString, and wxString back into record
 * text. Record text has its undefined Windows-1252 bytes replaced before or during conversion,
 * while paths and window text are decoded one UTF-8 sequence at a time.
 */
#include "platform/screen_text.h"

#include <ostream>
#include <string>

#include "platform/windows_1252.h"

namespace platform {

ScreenText::ScreenText(const CString& recordText)
{
    std::string shown(recordText.view());
    for (char& byte : shown)
        if (IsUndefinedInWindows1252(static_cast<unsigned char>(byte)))
            byte = '?';
    m_utf8 = Windows1252ToUtf8(shown);
}

ScreenText ScreenText::OfPath(const std::filesystem::path& path)
{
    return FromUtf8(path.native());
}

ScreenText ScreenText::FromUtf8(std::string_view utf8)
{
    ScreenText text;
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t character = 0;
        const std::size_t length = DecodeUtf8(utf8, at, character);
        if (length == 0) {
            text.m_utf8 += '?';
            // Steps over one byte only, so decoding resumes at the next byte and each undecodable
            // byte yields its own "?".
            ++at;
        } else {
            text.m_utf8 += utf8.substr(at, length);
            at += length;
        }
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const ScreenText& text)
{
    return out << text.m_utf8;
}

// Straight to the control's wide characters: lists fill thousands of entries.
wxString ToWx(const CString& recordText)
{
    std::wstring wide;
    wide.reserve(recordText.view().size());
    for (const char byte : recordText.view()) {
        const auto b = static_cast<unsigned char>(byte);
        wide += IsUndefinedInWindows1252(b) ? L'?' : static_cast<wchar_t>(Windows1252Character(b));
    }
    return wxString(wide);
}

wxString ToWx(const ScreenText& text)
{
    // wxString::FromUTF8 gives an empty string for invalid input, so the replacements made while
    // building the ScreenText keep one bad byte from blanking the whole message.
    return wxString::FromUTF8(text.Utf8().data(), text.Utf8().size());
}

CString FromWx(const wxString& text)
{
    return CString(Utf8ToWindows1252(text.utf8_string()));
}

} // namespace platform
