/*
 * Builds the same text as MarkerList::EntryFor, id last.
 */
#include "floorplan/marker_entry.h"

#include <string>

CString MarkerListEntry(const CHardware& marker)
{
    CString id;
    id.Format("%d", marker.m_nRecID);
    return marker.m_strComment + CString(std::string(75, ' ')) + id;
}
