/*
 * Compiles a pattern once and runs it through PCRE2 against one subject after another, turning
 * library errors into a RegexFailure. The constructor either puts code, match data and limits all
 * in place or leaves m_code null, and Search relies on that one test. Searches reuse the same
 * match data block and may overwrite m_failure, so they must not overlap.
 */
#include "livestat/regex.h"

#include "platform/ascii_text.h"


namespace {

CString ErrorText(int code)
{
    PCRE2_UCHAR buffer[256] = {};
    // Negative when the code is unknown or the text does not fit the buffer; the bare number is
    // reported then.
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
        return CString("PCRE2 error ") + CString(std::to_string(code));
    return CString(reinterpret_cast<const char*>(buffer));
}

// PCRE2 wants a valid pointer even for an empty text.
PCRE2_SPTR Bytes(std::string_view text)
{
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

} // namespace

CString AsciiLower(std::string_view text)
{
    return CString(AsciiLowered(text));
}

CompiledRegex::CompiledRegex(std::string_view pattern)
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code.reset(pcre2_compile(Bytes(pattern), pattern.size(), 0, &errorCode,
                               &errorOffset, nullptr));
    if (!m_code) {
        CString message = ErrorText(errorCode);
        message += CString(" at offset ") + CString(std::to_string(errorOffset));
        m_failure = RegexFailure{RegexFailure::Kind::Compile, message};
        return;
    }
    m_matchData.reset(pcre2_match_data_create_from_pattern(m_code.get(), nullptr));
    m_matchContext.reset(pcre2_match_context_create(nullptr));
    if (!m_matchData || !m_matchContext) {
        // Without the code IsValid is false and Search returns early, so it never runs with a null
        // block or without limits.
        m_code.reset();
        m_failure = RegexFailure{RegexFailure::Kind::Other, "out of memory"};
        return;
    }
    pcre2_set_match_limit(m_matchContext.get(), kMatchLimit);
    pcre2_set_depth_limit(m_matchContext.get(), kDepthLimit);
    pcre2_set_heap_limit(m_matchContext.get(), kHeapLimitKiB);
}

RegexSearch CompiledRegex::Search(std::string_view subject)
{
    if (!m_code)
        return RegexSearch::Failed;
    const int result = pcre2_match(m_code.get(), Bytes(subject), subject.size(), 0,
                                   0, m_matchData.get(), m_matchContext.get());
    // A match returns the highest matched group plus one, so 1 for a pattern without groups.
    if (result >= 0)
        return RegexSearch::Match;
    if (result == PCRE2_ERROR_NOMATCH)
        return RegexSearch::NoMatch;
    const bool limit = result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT ||
                       result == PCRE2_ERROR_HEAPLIMIT;
    // A later search that succeeds does not clear this, so read it only right after a Failed
    // result.
    m_failure = RegexFailure{limit ? RegexFailure::Kind::Limit : RegexFailure::Kind::Other, ErrorText(result)};
    return RegexSearch::Failed;
}
