// The 8-bit string must behave like the framework's: positions past the end
// give short or empty parts, never an exception.
#include <gtest/gtest.h>

#include "platform/cstring.h"

TEST(CString, PartsClampToTheText)
{
    CString s("abcdef");
    EXPECT_EQ(s.Left(3), "abc");
    EXPECT_EQ(s.Left(99), "abcdef");
    // A negative count is taken as zero.
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(99), "abcdef");
    EXPECT_EQ(s.Mid(4), "ef");
    EXPECT_EQ(s.Mid(10), "");
    // A negative start moves to 0 and the count stays whole, so two characters come back.
    EXPECT_EQ(s.Mid(-3, 2), "ab");
    EXPECT_EQ(s.Mid(2, 99), "cdef");
    // The position just past the end reads as the terminating zero.
    EXPECT_EQ(s.GetAt(6), 0);
}

TEST(CString, FindReplaceAndCase)
{
    CString s("$tlN and $TLN");
    // The search respects case, so it passes over "tlN" at 1 and finds the capitals at 10.
    EXPECT_EQ(s.Find("TLN"), 10);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find("and", 99), -1);
    CString upper = s;
    upper.MakeUpper();
    EXPECT_EQ(upper, "$TLN AND $TLN");
    // Both places match after the change to capitals, and the result is the number of
    // replacements.
    EXPECT_EQ(upper.Replace("$TLN", "host"), 2);
    EXPECT_EQ(upper, "host AND host");
    EXPECT_EQ(CString("Abc").CompareNoCase("aBC"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    CString padded("  x \t");
    EXPECT_EQ(padded.Trim(), "x");
}

TEST(CString, BytesAboveAsciiStayBytes)
{
    CString s("\xe9t\xe9");
    EXPECT_EQ(s.GetLength(), 3);
    // Only the ASCII letter changes; the byte 0xE9 is left as it is.
    s.MakeUpper();
    EXPECT_EQ(s.str(), std::string("\xe9T\xe9"));
}

TEST(TextToInt, FollowsAtoi)
{
    // Values beyond the range of int stop at its limits instead of wrapping round.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},          {"  -7x", -7}, {"+3", 3},           {"", 0},
        {"abc", 0},          {"12 34", 12}, {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(TextToInt(text), value) << text;
}
