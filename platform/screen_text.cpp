#include "platform/screen_text.h"

#include <ostream>

#include "platform/text_encoding.h"

namespace platform {

ScreenText::ScreenText(const CString& recordText)
{
    m_utf8.reserve(std::size_t(recordText.GetLength()));
    for (char ch : recordText.view()) {
        const auto byte = static_cast<unsigned char>(ch);
        AppendUtf8(m_utf8, IsUnassignedInWindows1252(byte) ? U'?' : Windows1252Character(byte));
    }
}

ScreenText ScreenText::OfPath(const std::filesystem::path& path)
{
    return FromUtf8(path.native());
}

ScreenText ScreenText::FromUtf8(std::string_view utf8)
{
    ScreenText text;
    while (!utf8.empty()) {
        char32_t character = 0;
        const std::size_t length = DecodeUtf8(utf8, character);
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
    return CString(Utf8ToWindows1252(text.utf8_string()));
}

} // namespace platform
