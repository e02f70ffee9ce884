#include "livestat/file_search.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "livestat/field_extract.h"
#include "livestat/text_search.h"
#include "livestat/wildcard.h"

namespace fs = std::filesystem;

namespace {

// Calls visit(name) for each regular file of the specification's folder
// whose name matches its pattern, in the order the folder lists them, until
// visit returns false. Returns false when the folder cannot be listed.
template <typename Visit>
bool ForEachMatchingFile(const CString& spec, Visit visit)
{
    if (spec.view().find('\0') != std::string_view::npos)
        return false;
    const FileSpec parts = SplitFileSpec(spec);
    if (parts.namePattern.empty())
        return false;
    std::error_code error;
    fs::directory_iterator it(parts.folder, error);
    if (error)
        return false;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        const std::string name = it->path().filename().string();
        if (!MatchesWildcard(name, parts.namePattern))
            continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        if (!visit(name))
            break;
    }
    return true;
}

} // namespace

FileSpec SplitFileSpec(const CString& spec)
{
    const std::string_view text = spec.view();
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos)
        return {".", std::string(text)};
    return {slash == 0 ? "/" : std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

bool FileSpecMatchesAny(const CString& spec)
{
    bool any = false;
    ForEachMatchingFile(spec, [&any](const std::string&) {
        any = true;
        return false;
    });
    return any;
}

SearchEnd SearchFileNames(const CString& spec, CompiledRegex& regex, const SearchContinues& keepGoing,
                          std::string* matchedName)
{
    // The walk is in sorted order and ends at the first match, which is the
    // smallest matching name: keep only that, so a folder of a million names
    // is searched without holding them.
    std::optional<std::string> first;
    SearchEnd end = SearchEnd::NotFound;
    ForEachMatchingFile(spec, [&](const std::string& name) {
        if (!keepGoing()) {
            end = SearchEnd::Stopped;
            return false;
        }
        switch (regex.Search(AsciiLower(name).view())) {
        case RegexSearch::Match:
            if (!first || NameLessNoCase(name, *first))
                first = name;
            break;
        case RegexSearch::Failed:
            if (regex.HitLimit())
                break;
            end = SearchEnd::PatternFailed;
            return false;
        case RegexSearch::NoMatch:
            break;
        }
        return true;
    });
    if (end != SearchEnd::NotFound)
        return end;
    if (!first)
        return SearchEnd::NotFound;
    if (matchedName)
        *matchedName = std::move(*first);
    return SearchEnd::Found;
}

SearchOutcome CFileSearch::Search(const CString& path, const CString& delimiter, int fieldNo, int row,
                                  const CString& pattern, CString& result, const SearchContinues& keepGoing,
                                  bool byName) const
{
    CompiledRegex regex(pattern.view());
    SearchOutcome outcome;
    std::string found;
    if (!regex.IsValid())
        outcome.end = SearchEnd::PatternFailed;
    else if (byName)
        outcome.end = SearchFileNames(path, regex, keepGoing, &found);
    else
        outcome.end = SearchTextLines(path, regex, keepGoing, &found, &outcome.lineCut);

    // Also after a match: a line or name before it may have hit a limit.
    outcome.patternFailure = regex.Failure();
    if (outcome.Found()) {
        ExtractField(found, delimiter.view(), fieldNo, row, result);
        return outcome;
    }
    if (row != 0 || outcome.end == SearchEnd::ReadError)
        result.Empty();
    return outcome;
}
