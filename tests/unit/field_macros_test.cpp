// Field macros are matched without regard to case, four characters at a
// time, and the character after a macro is always copied as it stands; the
// escaped form feeds regular expressions, the value rules keep outside field
// values from steering paths.
#include <gtest/gtest.h>

#include "livestat/field_macros.h"

namespace {

// Each field gets a value of its own, so a macro wired to the wrong field shows up in the table.
// The user name is stored in brackets on purpose: $TLU is expected to give jdoe without them.
CHardware SampleDevice()
{
    CHardware device;
    device.m_nType = HWTYPE_COMPUTER;
    device.m_strName = "PC1";
    device.m_strIP = "10.0.0.5";
    device.m_strUsername = "[jdoe]";
    device.m_strJack = "J-12";
    device.m_strMAC = "00:11:22";
    device.m_strComment = "front desk";
    device.m_strSlashText = "slash";
    device.m_strBackslashText = "back";
    device.m_strDashText = "dash";
    device.m_strPipeText = "pipe";
    device.m_strToDo = "call";
    return device;
}

// One row of the table: the text handed to the expansion, without escaping, and the exact text
// expected back.
struct ExpandCase {
    const char* text;
    const char* expected;
};

TEST(FieldMacros, ExpandsEveryMacroWithoutRegardToCase)
{
    const CHardware device = SampleDevice();
    const ExpandCase cases[] = {
        {"$TLN", "PC1"},
        {"$tln", "PC1"},
        {"$tlN", "PC1"},
        {"$TLI", "10.0.0.5"},
        {"$TLU", "jdoe"},
        {"$TLJ", "J-12"},
        {"$tlm", "00:11:22"},
        {"$TLC", "front desk"},
        {"$TL/", "slash"},
        {"$TL\\", "back"},
        {"$TL-", "dash"},
        {"$TL|", "pipe"},
        {"$tlt", "call"},
        {"$tlN $tlI", "PC1 10.0.0.5"},
        {"x$TLNy", "xPC1y"},
        // The character right after a macro is copied without a look.
        {"$TLN$TLI", "PC1$TLI"},
        {"$TLN $TLN $TLN", "PC1 PC1 PC1"},
        {"$TLX", "$TLX"},
        {"ends in $TL", "ends in $TL"},
        {"$TL", "$TL"},
        {"$", "$"},
        {"", ""},
        {"$$TLN", "$PC1"},
        {"TLN", "TLN"},
    };
    for (const ExpandCase& c : cases)
        EXPECT_EQ(ExpandFieldMacros(c.text, device, false), CString(c.expected)) << c.text;
}

TEST(FieldMacros, EmptyFieldVanishesAndUserBracketsAreDropped)
{
    // Fields not set here must expand to nothing. With no name, "$tlN $tlI" keeps just its literal
    // space in front of the address.
    CHardware device;
    device.m_strIP = "10.0.0.5";
    EXPECT_EQ(ExpandFieldMacros("$tlN $tlI", device, false), CString(" 10.0.0.5"));

    const struct {
        const char* user;
        const char* expected;
    } users[] = {
        {"[jdoe]", "jdoe"}, {"jdoe", "jdoe"}, {"[", ""}, {"[]", ""}, {"[jdoe", "jdo"}, {"", ""},
    };
    // An opening bracket at the front costs the name its first and its last character, whatever
    // the last one is: "[jdoe" becomes "jdo". The single "[" has no last character left to drop
    // and must come out empty.
    for (const auto& u : users) {
        device.m_strUsername = u.user;
        EXPECT_EQ(ExpandFieldMacros("$TLU", device, false), CString(u.expected)) << u.user;
    }
}

TEST(FieldMacros, EscapeMakesInsertedValuesMatchLiterally)
{
    CHardware device;
    device.m_strName = "A.b";
    // Holds the characters with a special meaning in a regular expression, then a plain x. The
    // expected text has a backslash before each of them and leaves the x alone.
    device.m_strComment = "^$.*+?|()[]{}\\x";
    // The expression's own characters stay as written.
    EXPECT_EQ(ExpandFieldMacros("^$TLN\\.log", device, true), CString("^A\\.b\\.log"));
    EXPECT_EQ(ExpandFieldMacros("$TLC", device, true),
              CString("\\^\\$\\.\\*\\+\\?\\|\\(\\)\\[\\]\\{\\}\\\\x"));
    // Without the escape flag the same name goes in unchanged, dot included, which is what paths
    // and plain arguments need.
    EXPECT_EQ(ExpandFieldMacros("$TLN", device, false), CString("A.b"));
}

TEST(FieldMacros, ValueRulesRefuseWhatWouldChangeAPath)
{
    // FilePath refuses both kinds of slash and "..", while single dots as in "a.b.log" pass.
    // FileSpec refuses wildcards as well, because an inserted "*" would widen the search.
    // RegistryPath objects to the backslash but lets "a/b..c" through, and Any lets even "../x\y"
    // through.
    const struct {
        const char* value;
        MacroValueRule rule;
        bool allowed;
    } cases[] = {
        {"server1", MacroValueRule::FilePath, true},
        {"a.b.log", MacroValueRule::FilePath, true},
        {"../../etc/shadow", MacroValueRule::FilePath, false},
        {"..", MacroValueRule::FilePath, false},
        {"a/b", MacroValueRule::FilePath, false},
        {"a\\b", MacroValueRule::FilePath, false},
        {"a*", MacroValueRule::FilePath, true},
        {"a*", MacroValueRule::FileSpec, false},
        {"a?", MacroValueRule::FileSpec, false},
        {"a/b", MacroValueRule::FileSpec, false},
        {"plain", MacroValueRule::FileSpec, true},
        {"a\\b", MacroValueRule::RegistryPath, false},
        {"a/b..c", MacroValueRule::RegistryPath, true},
        {"../x\\y", MacroValueRule::Any, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMacroValueAllowed(c.value, c.rule), c.allowed) << c.value;
    // The length is given because a plain C string would end at the zero byte. The value would
    // then be just "a", which is allowed, and the test would prove nothing.
    EXPECT_FALSE(IsMacroValueAllowed(std::string_view("a\0b", 3), MacroValueRule::FilePath));

    CHardware device;
    device.m_strName = "../../etc/shadow";
    const MacroExpansion path = ExpandFieldMacros("/var/log/$TLN.log", device, false,
                                                  MacroValueRule::FilePath);
    EXPECT_TRUE(path.refused);

    // The literal text of the argument is used as typed.
    device.m_strName = "pc1";
    // The rule looks at inserted values, not at the text around them, so the ".." typed in the
    // argument passes while the same dots in a device name are refused.
    const MacroExpansion typed = ExpandFieldMacros("/var/log/../log/$TLN.log", device, false,
                                                   MacroValueRule::FilePath);
    EXPECT_FALSE(typed.refused);
    EXPECT_EQ(typed.text, CString("/var/log/../log/pc1.log"));

    device.m_strName = "pc*";
    EXPECT_TRUE(ExpandFieldMacros("/logs/$TLN*.log", device, false, MacroValueRule::FileSpec).refused);
    // The name still holds "pc*", but this text uses $TLI, whose field is empty, so nothing
    // inserted breaks the rule. The typed "*" does not count.
    EXPECT_FALSE(ExpandFieldMacros("/logs/$TLI*.log", device, false, MacroValueRule::FileSpec).refused);
}

TEST(FieldMacros, WalkTakesAnotherMacroList)
{
    // The lookup receives the whole four-character code in upper case: "$tlw" in the text arrives
    // as "$TLW". Returning nullopt means the code is unknown to this list, and the text then stays
    // as written, as $TLN does here.
    const MacroLookup lookup = [](std::string_view code) -> std::optional<CString> {
        if (code == "$TLW")
            return CString("extra");
        return std::nullopt;
    };
    EXPECT_EQ(ExpandMacros("run $tlw $TLN", lookup, false, MacroValueRule::Any).text,
              CString("run extra $TLN"));
}

} // namespace
