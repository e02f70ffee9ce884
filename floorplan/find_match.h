// Whether an object holds Find's search text: the object's chosen texts are
// joined into one text, a blank first and a line feed after each field, so
// that field starts and ends are word boundaries, and the search text is
// looked for in it. Positions count bytes of the 8-bit record texts.
#pragma once

#include <string>
#include <string_view>

#include "floorplan/find_state.h"
#include "floorplan/hardware.h"

class FindMatcher {
public:
    // `options` must outlive the matcher.
    FindMatcher(const FindOptions& options, std::string_view searchText);

    bool Matches(const CHardware& record);

    // The text searched in `record`, as the options choose its fields, not yet upper-cased.
    static void ObjectText(const CHardware& record, const FindOptions& options, std::string& text);
    // The first place from 1 on where `searchText` stands in `objectText`
    // decides; with whole words it must follow a blank or line feed and be
    // followed by a blank, line feed or carriage return.
    static bool TextMatches(std::string_view objectText, std::string_view searchText, bool wholeWord);

private:
    // A search text without a line feed lies inside one field, so each field
    // is searched where it stands, its ends counting as word boundaries.
    bool FieldMatches(std::string_view field) const;
    bool MatchesAt(std::string_view field, std::size_t at) const;

    const FindOptions& m_options;
    std::string m_search;
    bool m_bByFields = false;
    // Where in the search text the scan looks first: a byte that letter
    // case does not change, else the first byte in both its cases.
    std::size_t m_anchorAt = 0;
    char m_anchor = 0;
    char m_anchorOtherCase = 0;
    std::string m_text; // reused, so that a search allocates once
};

// The object takes part in a search: a device or marker on the floor, or,
// with the Discovered/Misc objects included, one waiting there.
bool IsFindEligible(int type, bool includeDiscovered);
