// The windows around the floor that follow what the view's commands change:
// the List View's rows, the toolbar's Location Marker list, the
// Discovered/Misc window, the automatic text export and the "&Applications"
// menu. The main frame answers for them; until one is attached, and for
// whatever a window does not do, nothing happens.
#pragma once

#include <cstddef>

#include "platform/cstring.h"

class ViewPeers {
public:
    // What happens to one List View row.
    enum class RowUpdate { Remove = 0, Replace = 1, Insert = 2 };

    virtual ~ViewPeers() = default;

    // The row of m_arrDevices[index]: removed (while the record still
    // stands), re-placed after an edit, or inserted for a new record.
    virtual void UpdateDeviceRow(std::size_t /*index*/, RowUpdate /*mode*/) {}
    // Re-reads the rows of every record modified since the List View's threshold.
    virtual void RefreshModifiedRows() {}
    // Writes the text export when the data file's automatic export is on.
    virtual void AutoExport() {}

    // The toolbar's Location Marker list (entries of MarkerList::EntryFor).
    virtual void AddMarkerEntry(const CString& /*entry*/) {}
    // Removes the first entry equal to `entry` without regard to case.
    virtual void RemoveMarkerEntry(const CString& /*entry*/) {}
    // Selects the first entry that begins with `prefix`.
    virtual void SelectMarkerEntry(const CString& /*prefix*/) {}
    virtual void ClearMarkerSelection() {}
    // Builds the list again from the markers on the floor.
    virtual void RefillMarkerList() {}

    // The Discovered/Misc window paints its objects again.
    virtual void RedrawDiscovered() {}
    // It paints again, first scrolling its (last) selected object into view.
    virtual void ScrollDiscoveredToSelection() {}
    // It comes up: a minimized window is restored, a hidden one shown, and
    // either is raised.
    virtual void ShowDiscovered() {}

    // Shows the document's "&Applications" menu model again, in the menu bar
    // and in the floor's context menu.
    virtual void RebuildApplicationsMenu() {}
};
