// Field macros: "$TLN" and its kin stand for a device's fields in Live Stat
// arguments and expressions, and in the command lines of external
// applications. Field values come from outside (lookups, registries, SNMP
// agents, file lines, other instances), so where a value lands in a path the
// walk refuses the characters that would change what the path names.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "floorplan/hardware.h"
#include "platform/cstring.h"

// What an inserted value may not bring into the text.
enum class MacroValueRule {
    Any,
    // A file to read: no "/", "\", ".." or NUL, so a value never leaves the
    // folder the argument names or picks another file.
    FilePath,
    // A file specification: as FilePath, and no "*" or "?".
    FileSpec,
    // A registry path: no "\", so a value never changes computer, hive or key.
    RegistryPath,
};

struct MacroExpansion {
    CString text;
    // A value broke the rule: the text must not be used.
    bool refused = false;
};

// The value a macro stands for, given its four characters upper-cased, or
// nullopt when those characters are no macro.
using MacroLookup = std::function<std::optional<CString>(std::string_view code)>;

// The macro walk: at each position, four characters that name a macro are
// replaced by its value, and the character after them is always copied as it
// stands (so "$TLN$TLI" gives the name followed by the text "$TLI"). With
// escape, each regular-expression metacharacter of an inserted value is
// preceded by a backslash, so the value matches literally.
MacroExpansion ExpandMacros(const CString& text, const MacroLookup& lookup, bool escape,
                            MacroValueRule rule);

bool IsMacroValueAllowed(std::string_view value, MacroValueRule rule);

// "$TLN" name, "$TLI" address, "$TLU" user name (without the square brackets
// it is shown in), "$TLJ" jack, "$TLM" MAC/port, "$TLC" comment, "$TL/",
// "$TL\", "$TL-", "$TL|" the four free texts, "$TLT" the To Do text.
std::optional<CString> FieldMacroValue(std::string_view code, const CHardware& device);

CString ExpandFieldMacros(const CString& text, const CHardware& device, bool escape);
MacroExpansion ExpandFieldMacros(const CString& text, const CHardware& device, bool escape,
                                 MacroValueRule rule);
