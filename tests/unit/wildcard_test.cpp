// "Search for File" takes Windows file specifications, but the names come from
// a Linux folder: the matcher must keep Windows' reading (no case, "*.*" is
// everything) without any help from the file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "livestat/wildcard.h"

TEST(Wildcard, Table)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool expected;
    };
    const Case cases[] = {
        {"report.log", "*.log", true},
        {"REPORT.LOG", "*.log", true},
        {"report.log", "*.LOG", true},
        {"report.log.old", "*.log", false},
        {"report.txt", "*.log", false},
        {".log", "*.log", true},
        {"report", "*.*", true},
        {"report.log", "*.*", true},
        {"", "*", true},
        {"anything", "*", true},
        {"a", "?", true},
        {"", "?", false},
        {"ab", "?", false},
        {"pc01.txt", "pc??.txt", true},
        {"pc1.txt", "pc??.txt", false},
        {"pc001.txt", "pc??.txt", false},
        {"abcabcabd", "*abd", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*b", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*b", false},
        {"name", "name", true},
        {"Name", "nAME", true},
        {"name", "names", false},
        {"name", "", false},
        {"", "", true},
        {"a.b.c", "*.c", true},
        {"a.b.c", "a*.*c", true},
        {"a[1].txt", "a[1].txt", true},
        {"x.txt", "**.txt", true},
        {"caf\xe9.txt", "CAF\xe9.*", true},
        {"caf\xe9.txt", "caf\xc9.*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.expected) << c.name << " ~ " << c.pattern;
}

TEST(Wildcard, NamesSortWithoutRegardToCaseAndStably)
{
    // "a.log" stands before "a.LOG" here and must come after it in the result, so the order of the
    // input cannot settle a tie.
    std::vector<std::string> names = {"b.log", "A.log", "a.log", "C.log", "_x.log", "a.LOG", "ab.log"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return NameLessNoCase(a, b);
    });
    // Names equal without case are ordered by their bytes, with capitals first; std::sort keeps no
    // order among equals, so the comparison has to decide. "_" comes after "C" because letters
    // compare as capitals.
    const std::vector<std::string> expected = {"A.log", "a.LOG", "a.log", "ab.log", "b.log", "C.log", "_x.log"};
    EXPECT_EQ(names, expected);
}
