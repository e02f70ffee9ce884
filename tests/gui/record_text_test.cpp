// Record texts are Windows-1252 bytes; the screen shows them as Unicode. Every
// byte must come back from a control as it went in, the five bytes the code
// page leaves undefined included, or an edit written through would lose them.
#include <gtest/gtest.h>

#include "platform/wx/wx_ui_services.h"

TEST(RecordText, EveryByteSurvivesTheTripThroughTheScreen)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += char(byte);
    EXPECT_EQ(platform::FromWx(platform::ToWx(CString(all))).str(), all);
    const CString undefined("name\x81\x8D\x8F\x90\x9D");
    EXPECT_EQ(platform::ToWx(undefined).length(), 9u);
    EXPECT_EQ(platform::FromWx(platform::ToWx(undefined)), undefined);
    EXPECT_EQ(platform::ToWx(CString("caf\xE9 \x80")), wxString::FromUTF8("caf\u00E9 \u20AC"));
    EXPECT_EQ(platform::FromWx(wxString::FromUTF8("\u2192")), "?") << "what the code page cannot hold";
}
