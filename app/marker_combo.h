// The toolbar's Location Marker list: a drop-down list without an edit field
// whose popup draws only the rows in sight. The toolkit's native drop-down
// builds and measures a row for every entry when it is filled and when the
// frame is first shown, which made a floor with thousands of markers slow to
// open; this one costs the same for three markers or three thousand.
#pragma once

#include <vector>

#include <wx/odcombo.h>

#include "app/marker_list.h"

class MarkerCombo final : public wxOwnerDrawnComboBox {
public:
    MarkerCombo(wxWindow* parent, wxWindowID id, int width);

    // The list again from these entries (MarkerList::EntryFor), in sorted
    // order; nothing is selected afterwards.
    void Fill(std::vector<CString> entries);
    void AddEntry(const CString& entry);
    // Removes the first entry equal to `entry`, letter case aside.
    void RemoveEntry(const CString& entry);
    // Selects the first entry that begins with `prefix`, letter case aside;
    // without one the selection stays.
    void SelectPrefix(const CString& prefix);
    // The entry at `index` as the document holds it (not as the screen shows
    // it); nullptr outside the list.
    const CString* EntryAt(int index) const;

private:
    MarkerList m_markers;
};
