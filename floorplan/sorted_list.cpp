/*
 * Orders and searches lists of strings without regard to case; InsertSorted relies on the order
 * that SortedEntries produces.
 */
#include "floorplan/sorted_list.h"

#include <algorithm>

namespace {

bool SortsBefore(const CString& a, const CString& b)
{
    return a.CompareNoCase(b.view()) < 0;
}

} // namespace

std::size_t InsertSorted(std::vector<CString>& entries, const CString& entry)
{
    // The upper bound lies behind equal entries, which keeps them in order of arrival.
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry, SortsBefore);
    const auto index = std::size_t(at - entries.begin());
    entries.insert(at, entry);
    return index;
}

std::vector<CString> SortedEntries(std::vector<CString> entries)
{
    std::stable_sort(entries.begin(), entries.end(), SortsBefore);
    return entries;
}

std::optional<std::size_t> FindEntryWithPrefix(const std::vector<CString>& entries, const CString& prefix)
{
    // An entry shorter than the prefix cannot match, and an empty prefix picks the first entry.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Left(prefix.GetLength()).CompareNoCase(prefix.view()) == 0)
            return i;
    return std::nullopt;
}
