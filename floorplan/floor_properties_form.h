// The texts of the Floor Properties dialog: who runs the live checks, the
// floor map, the data file and the object counts, all made anew each time.
#pragma once

#include <array>

#include "floorplan/document.h"

struct FloorPropertiesForm {
    // From the document as it stands; its counts must be current.
    static FloorPropertiesForm Build(const CTarvelloDoc& document);

    CString m_strFloorMapPath;
    CString m_strFloorMapSize;
    CString m_strDataFilePath;
    CString m_strApplications;
    // "%d [%d] [%d]": all, on the floor, in the Discovered/Misc window; per kind 1..13.
    std::array<CString, HWTYPE_KIND_COUNT + 1> m_astrKindCounts;
    CString m_strLiveStatState;
    CString m_strLiveStatOwner;
    CString m_strLiveStatTime;
    CString m_strDiscoverState;
    CString m_strDiscoverOwner;
    CString m_strDiscoverTime;
};
