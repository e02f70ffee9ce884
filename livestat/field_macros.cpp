/*
 * Replaces four-character codes in a text by values from a look-up, in one pass from left to
 * right. ExpandMacros does the walk and checks each value against the caller's rule;
 * FieldMacroValue is the look-up that reads a device's fields. ExpandFieldMacros joins the two. A
 * value that breaks the rule is still inserted, and only the refused flag tells the caller.
 */
#include "livestat/field_macros.h"

#include <string>

namespace {

constexpr std::string_view kRegexMetacharacters = "^$.*+?|()[]{}\\";

char AsciiUpper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// A user name shown as not logged on is kept in square brackets.
CString UserNameWithoutBrackets(const CString& user)
{
    // "[anna]" has length 6, so Mid(1, 4) gives "anna".
    if (user.GetAt(0) != '[')
        return user;
    return user.Mid(1, user.GetLength() - 2);
}

} // namespace

bool IsMacroValueAllowed(std::string_view value, MacroValueRule rule)
{
    switch (rule) {
    case MacroValueRule::Any:
        return true;
    case MacroValueRule::FileSpec:
        // The fall-through adds the path checks below to this one.
        if (value.find_first_of("*?") != std::string_view::npos)
            return false;
        [[fallthrough]];
    case MacroValueRule::FilePath:
        // The length 3 is given because a view made from the plain literal would end before the
        // NUL and let that character pass.
        return value.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
               !Contains(value, "..");
    case MacroValueRule::RegistryPath:
        return !Contains(value, "\\");
    }
    return false;
}

MacroExpansion ExpandMacros(const CString& text, const MacroLookup& lookup, bool escape,
                            MacroValueRule rule)
{
    MacroExpansion result;
    std::string out;
    const std::string_view in = text.view();
    std::size_t i = 0;
    while (i < in.size()) {
        // With fewer than four characters left no code can match, so the tail is copied.
        if (in.size() - i >= 4) {
            std::string code(in.substr(i, 4));
            for (char& ch : code)
                ch = AsciiUpper(ch);
            if (std::optional<CString> value = lookup(code)) {
                // The walk goes on after a refusal, and no later value clears the flag.
                if (!IsMacroValueAllowed(value->view(), rule))
                    result.refused = true;
                // Values go straight to the output and are not scanned again, so a value that
                // itself contains "$TLI" stays literal text.
                for (char ch : value->view()) {
                    // With escape, the value "a.b" goes in as "a\.b"; the surrounding text keeps
                    // its own metacharacters.
                    if (escape && kRegexMetacharacters.find(ch) != std::string_view::npos)
                        out += '\\';
                    out += ch;
                }
                i += 4;
            }
        }
        // A macro may have ended the text, so the position is checked again before the next
        // character is copied.
        if (i < in.size())
            out += in[i++];
    }
    result.text = CString(std::move(out));
    return result;
}

std::optional<CString> FieldMacroValue(std::string_view code, const CHardware& device)
{
    // Codes must arrive upper-cased, as the walk passes them: "$tln" is not recognised here.
    if (code.size() != 4 || code.substr(0, 3) != "$TL")
        return std::nullopt;
    switch (code[3]) {
    case 'N': return device.m_strName;
    case 'I': return device.m_strIP;
    case 'U': return UserNameWithoutBrackets(device.m_strUsername);
    case 'J': return device.m_strJack;
    case 'M': return device.m_strMAC;
    case 'C': return device.m_strComment;
    case '/': return device.m_strSlashText;
    case '\\': return device.m_strBackslashText;
    case '-': return device.m_strDashText;
    case '|': return device.m_strPipeText;
    case 'T': return device.m_strToDo;
    default: return std::nullopt;
    }
}

MacroExpansion ExpandFieldMacros(const CString& text, const CHardware& device, bool escape,
                                 MacroValueRule rule)
{
    return ExpandMacros(
        text, [&device](std::string_view code) { return FieldMacroValue(code, device); }, escape,
        rule);
}

CString ExpandFieldMacros(const CString& text, const CHardware& device, bool escape)
{
    // Dropping the refused flag loses nothing, since the rule Any accepts every value.
    return ExpandFieldMacros(text, device, escape, MacroValueRule::Any).text;
}
