// Text on its way to the screen or the Message logs window, held as UTF-8.
// Record texts are Windows-1252 bytes and file names and paths the file
// system's bytes (UTF-8 here): each reaches the screen by its own road, and
// a message that names a file is built from both. A byte that has no
// character on its road shows as "?", the rest of the text as it is.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "platform/cstring.h"

namespace platform {

class ScreenText {
public:
    ScreenText() = default;
    // Record text; the program's own texts are plain ASCII, which reads the same.
    ScreenText(const CString& recordText);
    ScreenText(const char* recordText) : ScreenText(CString(recordText)) {}

    // A file name or path as the file system holds it.
    static ScreenText OfPath(const std::filesystem::path& path);
    // Text that is already the screen's, as read back from a window.
    static ScreenText FromUtf8(std::string_view utf8);

    const std::string& Utf8() const { return m_utf8; }
    bool IsEmpty() const { return m_utf8.empty(); }

    ScreenText& operator+=(const ScreenText& more)
    {
        m_utf8 += more.m_utf8;
        return *this;
    }
    friend ScreenText operator+(ScreenText text, const ScreenText& more) { return text += more; }
    friend bool operator==(const ScreenText&, const ScreenText&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ScreenText& text);

private:
    std::string m_utf8;
};

// Record text for a control, and back: a character the code page lacks is
// taken as "?".
wxString ToWx(const CString& recordText);
wxString ToWx(const ScreenText& text);
CString FromWx(const wxString& text);

} // namespace platform
