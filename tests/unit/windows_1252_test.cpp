// Record text crosses to the screen and the clipboard as UTF-8 and must come
// back as the same bytes; what another program offers that the code page
// lacks must not break the text around it.
#include <gtest/gtest.h>

#include "platform/windows_1252.h"

using platform::Utf8ToWindows1252;
using platform::Windows1252ToUtf8;

TEST(Windows1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252, ConvertsBothWays)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"ASCII, CR LF and TAB untouched", "a\tb\r\nc", "a\tb\r\nc"},
        {"Latin-1 range", "Caf\xE9 \xDC", "Caf\xC3\xA9 \xC3\x9C"},
        {"euro sign and quotes of 0x80-0x9F", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"an undefined byte maps to its control character", "\x81", "\xC2\x81"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.what;
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.what;
    }
}

TEST(Windows1252, WhatTheCodePageLacksBecomesAQuestionMark)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"a character outside the code page", "a\xE2\x82\xB9z", "a?z"},
        {"a character beyond the basic plane", "\xF0\x9F\x98\x80!", "?!"},
        {"a lone continuation byte", "a\x80z", "a?z"},
        {"a sequence cut short at the end", "ab\xC3", "ab?"},
        {"an overlong form", "\xC0\xAF", "??"},
        {"a surrogate", "\xED\xA0\x80", "???"},
        {"a lead byte followed by text", "\xE2x", "?x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.what;
}
