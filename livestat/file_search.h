// The "Search in Text File" and "Search for File" commands: the first line,
// or the first file name, whose lower-cased text matches a pattern, and one
// field cut out of it.
#pragma once

#include <string>

#include "livestat/regex.h"
#include "livestat/search_outcome.h"
#include "platform/cstring.h"

// A file specification "folder/name-pattern" (no folder: the current one)
// split at its last "/". Paths are used as typed: a backslash is part of a
// name here, so a Windows drive path simply names nothing.
struct FileSpec {
    std::string folder;
    std::string namePattern;
};
FileSpec SplitFileSpec(const CString& spec);

// Whether any regular file matches the specification (see MatchesWildcard).
bool FileSpecMatchesAny(const CString& spec);

// Among the regular files matching the specification, the first name in
// case-insensitive order whose lower-cased copy regex matches. keepGoing is
// asked before each name of the folder.
SearchEnd SearchFileNames(const CString& spec, CompiledRegex& regex, const SearchContinues& keepGoing,
                          std::string* matchedName);

class CFileSearch {
public:
    virtual ~CFileSearch() = default;

    // path: a text file, or with byName a file specification. The pattern is
    // compiled without options and searched for in the lower-cased line or
    // name. Found: result holds the field of the line or name as read (see
    // ExtractField). Otherwise result is emptied, except that on row 0 only a
    // read error empties it. The caller passes result empty.
    SearchOutcome Search(const CString& path, const CString& delimiter, int fieldNo, int row,
                         const CString& pattern, CString& result, const SearchContinues& keepGoing,
                         bool byName) const;
};
