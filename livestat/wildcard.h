// File names against a Windows file specification's name part: "?" is any
// one character, "*" any run of characters, letters match without regard to
// case, and "*.*" matches every name, also one without a dot.
#pragma once

#include <string_view>

bool MatchesWildcard(std::string_view name, std::string_view pattern);

// Case-insensitive order of names (ASCII, folded to upper case as NTFS
// does), byte order between names that differ only in case, so a listing is
// sorted the same way every time.
bool NameLessNoCase(std::string_view a, std::string_view b);
