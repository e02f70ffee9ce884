// The entries of the toolbar's Location Marker list: one per marker on the
// floor, its name, 75 blanks and its record id, kept in the order of a sorted
// list box (letter case aside; equal entries in the order they came).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "floorplan/hardware.h"
#include "platform/cstring.h"

class MarkerList {
public:
    // The blanks push the id out of sight in the narrow list; the selection
    // reads it back from the entry's end.
    static CString EntryFor(const CHardware& marker)
    {
        CString id;
        id.Format("%d", marker.m_nRecID);
        return marker.m_strComment + CString(std::string(75, ' ')) + id;
    }

    // Where the entry now stands.
    std::size_t Add(const CString& entry)
    {
        auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                                   [](const CString& a, const CString& b) {
                                       return a.CompareNoCase(b.view()) < 0;
                                   });
        const auto index = at - m_entries.begin();
        m_entries.insert(at, entry);
        return std::size_t(index);
    }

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
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].Left(prefix.GetLength()).CompareNoCase(prefix.view()) == 0)
                return i;
        return std::nullopt;
    }

    void Clear() { m_entries.clear(); }
    const std::vector<CString>& Entries() const { return m_entries; }

private:
    std::vector<CString> m_entries;
};
