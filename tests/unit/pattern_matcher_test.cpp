// "Returns Match =" tests values read from registries and SNMP agents against
// expressions from the shared data file; both are outside input.
#include <gtest/gtest.h>

#include "livestat/pattern_matcher.h"

TEST(PatternMatcher, Table)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool expected;
    };
    const Case cases[] = {
        {"ABC", "b", true},
        {"ABC", "^b", false},
        {"ABC", "^abc$", true},
        {"ABC", "ABC", false},  // the text is lower-cased, the pattern is not
        {"anything", "", true},
        {"", "", true},
        {"", "x", false},
        {"Windows 6.1", "6\\.1", true},
        {"C:\\Data", "c:\\\\data", true},
        {"\xC9t\xE9", "\xC9t\xE9", true},  // only ASCII letters are lower-cased
        {"Version 10", "\\d+", true},
        {"up", "(a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPatternMatcher().Match(c.text, c.pattern), c.expected) << c.text << " ~ " << c.pattern;
}

TEST(PatternMatcher, UnusablePatternsReportWhy)
{
    std::optional<RegexFailure> failure;
    EXPECT_FALSE(CPatternMatcher().Match("abc", "(a", &failure));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, RegexFailure::Kind::Compile);
    EXPECT_NE(failure->message.Find("offset"), -1) << failure->message.str();

    EXPECT_FALSE(CPatternMatcher().Match(std::string(30, 'a') + "!", "(a+)+$", &failure));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, RegexFailure::Kind::Limit);

    EXPECT_TRUE(CPatternMatcher().Match("abc", "b", &failure));
    EXPECT_FALSE(failure) << "a usable pattern reports nothing";
}
