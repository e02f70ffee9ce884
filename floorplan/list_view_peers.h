// The view's calls for the List View's rows and for the automatic export,
// answered by the view's own row model and export. Whoever answers the
// view's other calls (the main frame) derives from it; a test without
// windows attaches one directly.
#pragma once

#include "floorplan/view_core.h"

class ListViewPeers : public ViewPeers {
public:
    explicit ListViewPeers(CTarvelloView& view) : m_view(view) {}

    void UpdateDeviceRow(std::size_t index, RowUpdate mode) override;
    // With the wait cursor.
    void RefreshModifiedRows() override;
    void AutoExport() override;

private:
    CTarvelloView& m_view;
};
