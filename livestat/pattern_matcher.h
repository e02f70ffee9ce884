// The "Returns Match =" test of a value that "Registry" or "SNMPGet" read.
#pragma once

#include <optional>

#include "livestat/regex.h"
#include "platform/cstring.h"

class CPatternMatcher {
public:
    virtual ~CPatternMatcher() = default;

    // True when the lower-cased text contains a match of pattern; an empty
    // pattern matches every text. A pattern that does not compile, or a match
    // that hits a limit, is no match, with the reason in *failure.
    bool Match(const CString& text, const CString& pattern,
               std::optional<RegexFailure>* failure = nullptr) const;
};
