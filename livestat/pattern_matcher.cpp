/*
 * Compiles the pattern afresh on each call and searches the lower-cased text; the pattern itself
 * is not lowered here.
 */
#include "livestat/pattern_matcher.h"

bool CPatternMatcher::Match(const CString& text, const CString& pattern,
                            std::optional<RegexFailure>* failure) const
{
    CompiledRegex regex(pattern.view());
    const bool matched = regex.Search(AsciiLower(text.view()).view()) == RegexSearch::Match;
    if (failure)
        *failure = regex.Failure();
    return matched;
}
