// Cutting one field out of a line or file name that a search found.
#pragma once

#include <string_view>

#include "platform/cstring.h"

// The delimiter as the criteria record holds it, with each backslash-t pair
// turned into one TAB; every other character stays as it is.
CString DelimiterText(std::string_view delimiter);

// Fields count from 1. Row 0 leaves result untouched (the live state needs
// no text); fieldNo 0 or less gives the whole line; an empty delimiter with
// fieldNo 1 or more leaves result untouched too. Otherwise result becomes
// field fieldNo: delimiters inside double quotes do not split and the quotes
// stay in the field; the field after the last delimiter counts; a line
// without any delimiter gives an empty field for every position.
void ExtractField(std::string_view line, std::string_view delimiter, int fieldNo, int row, CString& result);
