// Perl 5 regular expressions from the criteria records, through PCRE2. The
// expressions come from the shared data file, so every match runs under
// fixed limits and a pattern that cannot be used is a failed match with a
// reason, never an exception or a hang.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <optional>
#include <string_view>

#include "platform/cstring.h"

// Why a pattern matched nothing without being tried to the end: for the one
// log line the caller writes.
struct RegexFailure {
    enum class Kind { Compile, Limit, Other };
    Kind kind = Kind::Other;
    CString message;  // PCRE2's text; for Compile with the offset
};

enum class RegexSearch { Match, NoMatch, Failed };

// The mapping both the text and the expression are lower-cased with: ASCII
// letters only, independent of the locale.
CString AsciiLower(std::string_view text);

// One compiled pattern and the match data to run it. An object serves one
// thread; compile one per search.
class CompiledRegex {
public:
    // Limits of each match: calls of the matcher, backtracking depth and the
    // heap it may use (KiB). Far above what a line-sized search of a sound
    // pattern needs; a runaway pattern stops within milliseconds.
    static constexpr std::uint32_t kMatchLimit = 1'000'000;
    static constexpr std::uint32_t kDepthLimit = 10'000;
    static constexpr std::uint32_t kHeapLimitKiB = 8 * 1024;

    // Compiled without options: no UTF, so any byte is one character and
    // text that is not UTF-8 is no error.
    explicit CompiledRegex(std::string_view pattern);

    bool IsValid() const { return m_code != nullptr; }
    // Set after a failed compile, and by a search that returned Failed.
    const std::optional<RegexFailure>& Failure() const { return m_failure; }

    // Looks for the leftmost match anywhere in subject.
    RegexSearch Search(std::string_view subject);

    // After a search that returned Failed: it ran into a matching limit. That
    // subject simply does not match; a search over many goes on with the next.
    bool HitLimit() const { return m_failure && m_failure->kind == RegexFailure::Kind::Limit; }

private:
    struct CodeDeleter {
        void operator()(pcre2_code* code) const { pcre2_code_free(code); }
    };
    struct MatchDataDeleter {
        void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
    };
    struct MatchContextDeleter {
        void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
    };

    std::unique_ptr<pcre2_code, CodeDeleter> m_code;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> m_matchData;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> m_matchContext;
    std::optional<RegexFailure> m_failure;
};
