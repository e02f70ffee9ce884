/*
 * Turns a command line with field macros into an argv in two steps. SplitCommandTemplate walks the
 * text once and feeds each character or macro to a WordBuilder, which keeps the open word, the
 * quote state and a count of backslashes not yet written. BuildCommandArgv then walks the finished
 * words, asks the lookup for each macro's value and either fills argv or refuses the whole
 * command.
 */
#include "livestat/command_template.h"

#include <algorithm>

namespace {

char AsciiUpper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}

class WordBuilder {
public:
    std::vector<CommandWord> words;

    void Text(std::string_view text)
    {
        CommandWord& word = Current();
        // Set before the test for empty text: a quote pair with nothing in it must still make the
        // word literal, so that "" gives an empty argument.
        word.literal = true;
        if (text.empty())
            return;
        if (word.parts.empty() || word.parts.back().macro)
            word.parts.push_back({});
        word.parts.back().text += text;
    }
    void Macro(std::string code)
    {
        FlushBackslashes();
        Current().parts.push_back({std::move(code), true});
    }
    void Quote()
    {
        // Opens the word first, because InProgramWord counts words: after the first word has
        // closed, the count is still 1 until the next one opens.
        Current();
        const std::size_t run = m_backslashes;
        m_backslashes = 0;
        if (InProgramWord()) {
            Text(std::string(run, '\\'));
            m_quoted = !m_quoted;
            return;
        }
        Text(std::string(run / 2, '\\'));
        // Three backslashes before the quote: one is written and the quote is text. Two: one is
        // written and the quote switches.
        if (run % 2)
            Text("\"");
        else
            m_quoted = !m_quoted;
    }
    void Backslash()
    {
        Current();
        if (InProgramWord())
            Text("\\");
        else
            ++m_backslashes;
    }
    void Other(char ch)
    {
        FlushBackslashes();
        Text(std::string_view(&ch, 1));
    }
    void Blank(char ch)
    {
        if (m_quoted) {
            Other(ch);
            return;
        }
        FlushBackslashes();
        m_open = false;
    }
    void End() { FlushBackslashes(); }

private:
    CommandWord& Current()
    {
        if (!m_open) {
            words.emplace_back();
            m_open = true;
        }
        return words.back();
    }
    bool InProgramWord() const { return words.size() == 1; }
    void FlushBackslashes()
    {
        // Nothing may be written for an empty run: Text would mark a macro-only word literal, and
        // on a blank it could open an empty word.
        if (m_backslashes == 0)
            return;
        const std::size_t run = m_backslashes;
        m_backslashes = 0;
        Text(std::string(run, '\\'));
    }

    bool m_open = false;
    bool m_quoted = false;
    std::size_t m_backslashes = 0;
};

} // namespace

std::vector<CommandWord> SplitCommandTemplate(std::string_view text, const MacroCodeTest& isMacro)
{
    WordBuilder builder;
    std::size_t i = 0;
    bool afterMacro = false;
    while (i < text.size()) {
        // In "$tlN$tlI" the second $ is taken as text, so only the first code can be a macro; with
        // a blank between them both can.
        if (!afterMacro && text.size() - i >= 4) {
            std::string code(text.substr(i, 4));
            std::transform(code.begin(), code.end(), code.begin(), AsciiUpper);
            if (isMacro(code)) {
                builder.Macro(std::move(code));
                i += 4;
                afterMacro = true;
                continue;
            }
        }
        afterMacro = false;
        const char ch = text[i++];
        switch (ch) {
        case ' ':
        case '\t': builder.Blank(ch); break;
        case '"': builder.Quote(); break;
        case '\\': builder.Backslash(); break;
        default: builder.Other(ch); break;
        }
    }
    builder.End();
    return std::move(builder.words);
}

CommandArgv BuildCommandArgv(const std::vector<CommandWord>& words, const MacroLookup& lookup)
{
    CommandArgv result;
    auto refuse = [&result](CommandRefusal why) {
        result.argv.clear();
        result.refusal = why;
        return result;
    };
    if (words.empty())
        return refuse(CommandRefusal::NoProgram);
    const auto& program = words.front().parts;
    if (std::any_of(program.begin(), program.end(), [](const CommandPart& part) { return part.macro; }))
        return refuse(CommandRefusal::MacroInProgram);
    for (const CommandWord& word : words) {
        std::string arg;
        for (const CommandPart& part : word.parts) {
            if (!part.macro) {
                if (part.text.find('\0') != std::string::npos)
                    return refuse(CommandRefusal::NulInTemplate);
                arg += part.text;
                continue;
            }
            const std::optional<CString> value = lookup(part.text);
            if (!value)
                continue;
            if (value->view().find('\0') != std::string_view::npos)
                return refuse(CommandRefusal::NulInValue);
            arg += value->view();
        }
        // When $tlI has no value, a later word "$tlI" adds no argument, while "-h$tlI" still adds
        // "-h".
        if (word.literal || !arg.empty())
            result.argv.push_back(std::move(arg));
    }
    // The first word has no macro here, and SplitCommandTemplate makes such a word literal, so it
    // was pushed even when empty and front() exists.
    if (result.argv.front().empty())
        return refuse(CommandRefusal::NoProgram);
    return result;
}

bool UsesMacro(const std::vector<CommandWord>& words, std::string_view code)
{
    // The parts hold upper-cased codes, so `code` must be upper case to match.
    return std::any_of(words.begin(), words.end(), [code](const CommandWord& word) {
        return std::any_of(word.parts.begin(), word.parts.end(),
                           [code](const CommandPart& part) { return part.macro && part.text == code; });
    });
}
