// Fields are cut out of log lines and CSV exports written by other programs:
// quotes, multi-character and TAB delimiters and missing fields each have a
// rule of their own, so the cases stand in one table.
#include <gtest/gtest.h>

#include "livestat/field_extract.h"

namespace {

struct FieldCase {
    const char* line;
    const char* delimiter;
    int fieldNo;
    const char* expected;
};

} // namespace

TEST(FieldExtract, Table)
{
    const FieldCase cases[] = {
        // Quotes hold delimiters and stay in the field.
        {"alpha,\"b,c\",delta", ",", 1, "alpha"},
        {"alpha,\"b,c\",delta", ",", 2, "\"b,c\""},
        {"alpha,\"b,c\",delta", ",", 3, "delta"},
        {"alpha,\"b,c\",delta", ",", 4, ""},
        {"\"a,b\"", ",", 1, ""},
        {"x\"a,b\"y,z", ",", 1, "x\"a,b\"y"},
        {"\"open,no,close", ",", 1, ""},
        {"a,\"open,no,close", ",", 2, "\"open,no,close"},
        // Whole line for position 0 or less, in its own case.
        {"Mixed Case, Line", ",", 0, "Mixed Case, Line"},
        {"Mixed Case, Line", ",", -3, "Mixed Case, Line"},
        {"", ",", 0, ""},
        // The two characters backslash and t are one TAB.
        {"one\ttwo\tthree", "\\t", 2, "two"},
        {"one\\ttwo", "\\t", 1, ""},
        {"a\\\tb", "\\\\t", 1, "a"},
        {"a\\\tb", "\\\\t", 2, "b"},
        // A delimiter of several characters splits only where it stands whole.
        {"a; b;c; d", "; ", 1, "a"},
        {"a; b;c; d", "; ", 2, "b;c"},
        {"a; b;c; d", "; ", 3, "d"},
        // The field after the last delimiter counts, empty ones too.
        {"a,b,", ",", 3, ""},
        {",b", ",", 1, ""},
        {",b", ",", 2, "b"},
        {"a,,c", ",", 2, ""},
        {"a,,c", ",", 3, "c"},
        // No delimiter in the line: every position is empty.
        {"no delimiter here", ",", 1, ""},
        {"", ",", 1, ""},
        // A quote inside the delimiter never splits.
        {"a\"b\"c", "\"", 1, ""},
    };
    for (const auto& c : cases) {
        CString result;
        ExtractField(c.line, c.delimiter, c.fieldNo, 1, result);
        EXPECT_EQ(result, c.expected) << "line [" << c.line << "] delimiter [" << c.delimiter << "] field "
                                      << c.fieldNo;
    }
}

TEST(FieldExtract, RowZeroAndEmptyDelimiterLeaveResultAlone)
{
    CString result = "kept";
    ExtractField("a,b", ",", 1, 0, result);
    EXPECT_EQ(result, "kept");
    ExtractField("a,b", ",", 0, 0, result);
    EXPECT_EQ(result, "kept");
    ExtractField("a,b", "", 1, 5, result);
    EXPECT_EQ(result, "kept");
    ExtractField("a,b", "", 0, 5, result);
    EXPECT_EQ(result, "a,b") << "the whole line needs no delimiter";
}

TEST(FieldExtract, DelimiterText)
{
    EXPECT_EQ(DelimiterText("\\t"), "\t");
    EXPECT_EQ(DelimiterText("\\t\\t"), "\t\t");
    EXPECT_EQ(DelimiterText("\\"), "\\");
    EXPECT_EQ(DelimiterText("\\x"), "\\x");
    EXPECT_EQ(DelimiterText("\\\\t"), "\\\t");
    EXPECT_EQ(DelimiterText("; "), "; ");
}
