// The entries of the toolbar's Location Marker list: one per marker on the
// floor, its name, 75 blanks and its record id, kept in the order of a sorted
// list box (letter case aside; equal entries in the order they came).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "floorplan/hardware.h"
#include "floorplan/marker_entry.h"
#include "floorplan/sorted_list.h"
#include "platform/cstring.h"

class MarkerList {
public:
    static CString EntryFor(const CHardware& marker) { return MarkerListEntry(marker); }

    // These entries in their sorted order, in place of those held.
    void Fill(std::vector<CString> entries) { m_entries = SortedEntries(std::move(entries)); }

    // Where the entry now stands.
    std::size_t Add(const CString& entry) { return InsertSorted(m_entries, entry); }

    // Removes the first entry equal to `entry`, letter case aside; where it stood.
    std::optional<std::size_t> Remove(const CString& entry)
    {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const CString& e) { return e.CompareNoCase(entry.view()) == 0; });
        if (it == m_entries.end())
            return std::nullopt;
        const auto index = std::size_t(it - m_entries.begin());
        m_entries.erase(it);
        return index;
    }

    // The first entry that begins with `prefix`, letter case aside, as a
    // sorted list box selects by text.
    std::optional<std::size_t> FindPrefix(const CString& prefix) const
    {
        return FindEntryWithPrefix(m_entries, prefix);
    }

    const std::vector<CString>& Entries() const { return m_entries; }

private:
    std::vector<CString> m_entries;
};
