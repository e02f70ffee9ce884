// Texts reach the screen by two roads: record texts are Windows-1252 bytes,
// file names and paths the file system's bytes (UTF-8 here). A byte that has
// no character on its road shows as "?", and the rest of the text as it is.
#include <gtest/gtest.h>

#include "platform/screen_text.h"

using platform::FromWx;
using platform::ScreenText;
using platform::ToWx;

TEST(ScreenText, RecordTextIsWindows1252)
{
    const struct {
        const char* bytes;
        const char* shown; // UTF-8
    } cases[] = {
        {"plain", "plain"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80 \x8A\x9F", "\xE2\x82\xAC \xC5\xA0\xC5\xB8"},
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        // The five bytes the code page lacks.
        {"Out of \x81 memory", "Out of ? memory"},
        {"\x8D\x8F\x90\x9D", "????"},
        {"\x81", "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenText(CString(c.bytes)).Utf8(), c.shown) << c.bytes;
        EXPECT_EQ(ToWx(CString(c.bytes)), wxString::FromUTF8(c.shown)) << c.bytes;
    }
    EXPECT_EQ(ToWx(CString(std::string("a\0b", 3))).length(), 3u) << "a zero byte is kept";
}

TEST(ScreenText, EveryCharacterOfTheCodePageComesBackAsItsByte)
{
    for (int byte = 1; byte < 256; ++byte) {
        const CString text(std::string(1, char(byte)));
        const bool lacking = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        EXPECT_EQ(FromWx(ToWx(text)), lacking ? CString("?") : text) << byte;
    }
    EXPECT_EQ(FromWx(wxString::FromUTF8("\xC5\x81\xC3\xB3" "d\xC5\xBA")), "?\xF3" "d?")
        << "characters the code page lacks are entered as \"?\"";
}

TEST(ScreenText, PathsAreTheFileSystemsBytes)
{
    const std::filesystem::path lodz("/data/\xC5\x81\xC3\xB3" "d\xC5\xBA.tl");
    EXPECT_EQ(ScreenText::OfPath(lodz).Utf8(), "/data/\xC5\x81\xC3\xB3" "d\xC5\xBA.tl");
    EXPECT_EQ(ScreenText::OfPath("caf\xE9.tl").Utf8(), "caf?.tl") << "a byte that is no UTF-8";
    EXPECT_EQ(ScreenText::OfPath("\xC0\xAF\xED\xA0\x80x").Utf8(), "?????x") << "overlong and surrogate forms";
    EXPECT_EQ(ScreenText::OfPath("\xF0\x9F\x99\x82").Utf8(), "\xF0\x9F\x99\x82");

    // A message names a file among its own words, each shown by its road.
    const ScreenText message = "Error accessing datafile " + ScreenText::OfPath(lodz) + " (" + CString("\xE9") + ")";
    EXPECT_EQ(message.Utf8(), "Error accessing datafile /data/\xC5\x81\xC3\xB3" "d\xC5\xBA.tl (\xC3\xA9)");
    EXPECT_EQ(ToWx(message), wxString::FromUTF8(message.Utf8()));
}
