// The Location Marker dialog without its window: what it shows for one marker
// or for several, its picture list, and what its OK writes into the markers.
#pragma once

#include <vector>

#include "floorplan/hardware.h"

// The picture list of several markers at once; left in place it is stored
// among the pictures, as any other entry.
inline constexpr const char* kPicturesPlaceholder = "<Edit-Remove first>";

class LocationMarkerForm {
public:
    // One marker; "Mark Area" may be used.
    static LocationMarkerForm ForMarker(const CHardware& marker);
    // Several markers: placeholders, "Mark Area" disabled.
    static LocationMarkerForm ForSeveral();

    // The list's entries from m_strPictures, in the sorted list's order:
    // each "," ends an entry (an empty one too); a rest after the last ","
    // is an entry unless it is empty.
    std::vector<CString> FillPictureList() const;
    // OK: the entries in list order, joined by ",".
    void TakePictureList(const std::vector<CString>& entries);
    // Whether a picture path can go into the list: a "," would split it in
    // two at the next opening. Empty when it can, else the reason.
    static CString RefusePicturePath(const CString& path);

    // One marker: its name and pictures; the device texts it may hold are emptied.
    void WriteMarker(CHardware& marker, CTime now) const;
    // Several markers: the name and the pictures unless they are placeholders.
    void WriteTouched(CHardware& marker, CTime now) const;

    CString m_strName;
    CString m_strModified;
    CString m_strRecID;
    CString m_strPictures;
    bool m_bEnableMarkArea = false;
    // The dialog was closed by "Mark Area", which also confirms it.
    bool m_bMarkArea = false;
};
