// Records what the view asks of the windows around the floor, in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "floorplan/view_peers.h"

namespace testing_support {

// Turns the view's requests into entries that a test can compare afterwards. Row updates go into a
// list of their own as index and mode, while the other requests go into calls as text: the
// method's name, followed by a space and the argument where there is one, so SelectMarkerEntry
// with "Ab" becomes "SelectMarkerEntry Ab". Order is kept within each list, but not between the
// two.
class RecordingPeers final : public ViewPeers {
public:
    void UpdateDeviceRow(std::size_t index, RowUpdate mode) override { rowUpdates.emplace_back(index, mode); }
    void RefreshModifiedRows() override { calls.push_back("RefreshModifiedRows"); }
    void AutoExport() override { calls.push_back("AutoExport"); }
    void AddMarkerEntry(const CString& entry) override { calls.push_back("AddMarkerEntry " + entry.str()); }
    void RemoveMarkerEntry(const CString& entry) override { calls.push_back("RemoveMarkerEntry " + entry.str()); }
    void SelectMarkerEntry(const CString& prefix) override { calls.push_back("SelectMarkerEntry " + prefix.str()); }
    void ClearMarkerSelection() override { calls.push_back("ClearMarkerSelection"); }
    void RefillMarkerList() override { calls.push_back("RefillMarkerList"); }
    void RedrawDiscovered() override { calls.push_back("RedrawDiscovered"); }
    void RebuildApplicationsMenu() override { calls.push_back("RebuildApplicationsMenu"); }
    void ScrollDiscoveredToSelection() override { calls.push_back("ScrollDiscoveredToSelection"); }
    void ShowDiscovered() override { calls.push_back("ShowDiscovered"); }

    // Nothing is merged: two updates of the same row leave two entries.
    std::vector<std::pair<std::size_t, RowUpdate>> rowUpdates;
    std::vector<std::string> calls;
};

} // namespace testing_support
