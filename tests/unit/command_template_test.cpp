// An application's command line becomes an argv without a shell: the template
// is split into words by the Windows command-line rules before the field
// values go in, and a value is copied into its word as it is. Field values
// come from DNS, SNMP agents, registries, file lines and other instances, so
// the table holds values built to escape; none may add a word or a command.
#include <gtest/gtest.h>

#include "floorplan/external_apps.h"
#include "livestat/command_template.h"

namespace {

CHardware Device()
{
    CHardware device;
    device.m_nType = HWTYPE_COMPUTER;
    device.m_strName = "PC1";
    device.m_strIP = "10.0.0.5";
    device.m_strUsername = "[jdoe]";
    device.m_strJack = "J-12";
    device.m_strMAC = "00:11:22";
    device.m_strBackslashText = "bs";
    return device;
}

CommandArgv Build(const CString& command, const CHardware& device, const CString& inserted = "")
{
    const auto words = SplitCommandTemplate(command.view(), IsApplicationMacro);
    return BuildCommandArgv(
        words, [&](std::string_view code) { return ApplicationMacroValue(code, device, inserted); });
}

using Argv = std::vector<std::string>;

struct Case {
    const char* command;
    const char* comment; // the device's comment, for "$TLC"
    Argv expected;
};

} // namespace

TEST(CommandTemplate, SplitsTheTemplateFirstAndCopiesValuesVerbatim)
{
    const Case cases[] = {
        // Macros, matched without regard to case; the character after one is text.
        {"ping $tlI", "", {"ping", "10.0.0.5"}},
        {"ping $TLN$TLI", "", {"ping", "PC1$TLI"}},
        {"ping $TLN $TLI", "", {"ping", "PC1", "10.0.0.5"}},
        {"prog --user=$TLU", "", {"prog", "--user=jdoe"}},
        {"prog $TLM $TL $TLX", "", {"prog", "$TLM", "$TL", "$TLX"}},
        // Quotes of the template group and are dropped.
        {"prog \"$TLN $TLI\"", "", {"prog", "PC1 10.0.0.5"}},
        {"prog $TLN\"$TLI\"", "", {"prog", "PC110.0.0.5"}},
        {"prog \"\"", "", {"prog", ""}},
        {"prog  a\t b\t\tc ", "", {"prog", "a", "b", "c"}},
        {"prog \"a b\"c d", "", {"prog", "a bc", "d"}},
        // Backslashes of the template: literal unless before a quote.
        {"prog a\\b", "", {"prog", "a\\b"}},
        {"prog a\\\"b", "", {"prog", "a\"b"}},
        {"prog a\\\\\"b c\"", "", {"prog", "a\\b c"}},
        {"prog a\\\\\\\"b", "", {"prog", "a\\\"b"}},
        {"prog \\\\server\\share", "", {"prog", "\\\\server\\share"}},
        // In the program word every backslash is literal.
        {"\"C:\\Program Files\\run.exe\" x", "", {"C:\\Program Files\\run.exe", "x"}},
        {"C:\\tools\\ a", "", {"C:\\tools\\", "a"}},
        // "$TL\" is a macro: its backslash is no template backslash.
        {"prog \"$TL\\\"x", "", {"prog", "bsx"}},
        // Values with blanks, quotes, backslashes and shell syntax stay one argument.
        {"prog $TLC", "two words", {"prog", "two words"}},
        {"prog $TLC", "x\" ; rm -rf ~ \"", {"prog", "x\" ; rm -rf ~ \""}},
        {"prog \"$TLC\"", "ends in \\", {"prog", "ends in \\"}},
        {"prog \"$TLC\" next", "\\\"", {"prog", "\\\"", "next"}},
        {"prog $TLC", "$(reboot)", {"prog", "$(reboot)"}},
        {"prog $TLC", "`id`", {"prog", "`id`"}},
        {"prog $TLC", "a && b | c; d", {"prog", "a && b | c; d"}},
        {"prog $TLC", "line 1\r\nline 2", {"prog", "line 1\r\nline 2"}},
        {"prog $TLC", "-rf", {"prog", "-rf"}},
        {"prog -- $TLC", "--help", {"prog", "--", "--help"}},
        {"prog $TLC", "$TLN", {"prog", "$TLN"}},
        // A word of macros only goes when they stand for nothing; quotes keep it.
        {"prog $TLC $TLI", "", {"prog", "10.0.0.5"}},
        {"prog \"$TLC\" $TLI", "", {"prog", "", "10.0.0.5"}},
        {"prog x$TLC", "", {"prog", "x"}},
    };
    CHardware device = Device();
    for (const Case& c : cases) {
        device.m_strComment = c.comment;
        const auto built = Build(c.command, device);
        EXPECT_EQ(built.refusal, CommandRefusal::None) << c.command;
        EXPECT_EQ(built.argv, c.expected) << c.command << " with comment " << c.comment;
    }
}

TEST(CommandTemplate, UserNameInBracketsAndInsertedText)
{
    CHardware device = Device();
    EXPECT_EQ(Build("who $TLU", device).argv, (Argv{"who", "jdoe"}));
    device.m_strUsername = "jdoe";
    EXPECT_EQ(Build("who $TLU", device).argv, (Argv{"who", "jdoe"}));
    device.m_strUsername = "[";
    EXPECT_EQ(Build("who $TLU", device).argv, (Argv{"who"}));
    EXPECT_EQ(Build("note $TLW", device, "two words\nand a line").argv, (Argv{"note", "two words\nand a line"}));
    EXPECT_EQ(Build("note \"$tlw\"", device, "").argv, (Argv{"note", ""}));
}

TEST(CommandTemplate, RefusesWhatWouldLetAFieldChooseTheProgram)
{
    const CHardware device = Device();
    const std::pair<const char*, CommandRefusal> cases[] = {
        {"", CommandRefusal::NoProgram},
        {"  \t ", CommandRefusal::NoProgram},
        {"\"\" x", CommandRefusal::NoProgram},
        {"$TLN --flag", CommandRefusal::MacroInProgram},
        {"/usr/bin/$tln", CommandRefusal::MacroInProgram},
        {"\"$TLW\"", CommandRefusal::MacroInProgram},
    };
    for (const auto& [command, refusal] : cases) {
        const auto built = Build(command, device);
        EXPECT_EQ(built.refusal, refusal) << command;
        EXPECT_TRUE(built.argv.empty()) << command;
    }
    EXPECT_EQ(Build(CString(std::string_view("prog a\0b", 8)), device).refusal, CommandRefusal::NulInTemplate);
    CHardware withNul = Device();
    withNul.m_strComment = CString(std::string_view("a\0; reboot", 10));
    EXPECT_EQ(Build("prog $TLC", withNul).refusal, CommandRefusal::NulInValue);
}

TEST(CommandTemplate, TheWordsNeverDependOnWhatTheFieldsHold)
{
    const char* const templates[] = {
        "prog $TLN $TLI", "prog \"$TLN\" x$TLI", "prog $TLC\"$TLN\"", "prog \"$TLC $TLN\" $TL\\ \"$TL|\"",
    };
    const char* const values[] = {
        "plain", "a b", "\"", "\\", "\\\"", "\" \"", "; reboot", "&& reboot", "| tee x", "$(id)", "`id`",
        "\r\n", "-x", "\t",
    };
    for (const char* command : templates) {
        CHardware device = Device();
        const std::size_t words = Build(command, device).argv.size();
        for (const char* value : values) {
            for (CString* field : {&device.m_strName, &device.m_strIP, &device.m_strComment,
                                   &device.m_strBackslashText, &device.m_strPipeText})
                *field = value;
            EXPECT_EQ(Build(command, device).argv.size(), words) << command << " with " << value;
        }
    }
}

TEST(CommandTemplate, LogsEachArgumentQuotedOnOneLine)
{
    EXPECT_EQ(ArgvForLog({"ping", "10.0.0.5"}), "\"ping\" \"10.0.0.5\"");
    EXPECT_EQ(ArgvForLog({"prog", "a \"b\" \\", "x\r\ny", ""}), "\"prog\" \"a \\\"b\\\" \\\\\" \"x\\x0D\\x0Ay\" \"\"");
}
