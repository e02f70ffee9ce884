// Command lines with field macros, made into an argv without a shell. The
// template is split into words by the Windows command-line rules before any
// value is put in, and each macro's value is copied into its word verbatim,
// never read again: whatever a field holds, it can neither add a word nor end
// one, and no quote or backslash in it means anything.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "livestat/field_macros.h"

// One piece of a word: template text as the quote rules left it, or a macro
// (its four characters upper-cased) to be replaced by a value.
struct CommandPart {
    std::string text;
    bool macro = false;
};

struct CommandWord {
    std::vector<CommandPart> parts;
    // The word holds template characters or quotes of its own; a word made of
    // macros only disappears when they all stand for nothing.
    bool literal = false;
};

// Whether four upper-cased characters name a macro.
using MacroCodeTest = std::function<bool(std::string_view code)>;

// The macros are found by the walk of the field macros (four characters
// at a time, the one after a macro always taken as text), then blanks and
// TABs outside double quotes end a word; a double quote switches quoting
// and is dropped; 2n backslashes before a quote give n and the quote
// switches, 2n+1 give n and a literal quote; other backslashes are literal;
// in the program word (the first) backslashes are always literal.
std::vector<CommandWord> SplitCommandTemplate(std::string_view text, const MacroCodeTest& isMacro);

enum class CommandRefusal {
    None,
    NoProgram,      // no word, or an empty program word
    MacroInProgram, // the program to run would come from a field
    NulInTemplate,
    NulInValue,
};

struct CommandArgv {
    std::vector<std::string> argv;
    CommandRefusal refusal = CommandRefusal::None;
};

// The argv of the split template with each macro replaced by its value.
// Refused commands have no argv.
CommandArgv BuildCommandArgv(const std::vector<CommandWord>& words, const MacroLookup& lookup);

// Whether any word holds the macro `code`.
bool UsesMacro(const std::vector<CommandWord>& words, std::string_view code);
