// View > Zoom > Custom...: the floor zoom, the device zoom and the font scale,
// each refused with the range message while it is no whole number in range.
#pragma once

#include <wx/dialog.h>

#include "floorplan/display_dialogs.h"

class CCustomZoomDlg final : public wxDialog, public CustomZoomDialog {
public:
    static constexpr int IDC_ZOOM_FLOORMAP = 1024;
    static constexpr int IDC_ZOOM_DEVICES = 1282;
    static constexpr int IDC_FONT_SCALE = 1075;

    explicit CCustomZoomDlg(wxWindow* parent);

    bool Run(CustomZoomValues& values) override;
    // The floor zoom first, then the font scale, then the device zoom: the
    // first field out of range gets the focus.
    bool Validate() override;

    int m_nZoomFloormap = 0;
    int m_nZoomDevices = 0;
    int m_nFontScale = 0;
};
