// The Floor Properties dialog: who runs the live checks, the floor map, the
// data file and the counts of every kind, as a FloorPropertiesForm has them.
#pragma once

#include <wx/dialog.h>

#include "floorplan/floor_properties_form.h"

class CFloorPropertiesDlg final : public wxDialog {
public:
    enum : int {
        IDC_FLOORMAP_PATH = 1060,
        IDC_FLOORMAP_SIZE = 1061,
        IDC_DATAFILE_PATH = 1071,
        IDC_APPLICATIONS = 1070,
        IDC_LIVESTAT_STATE = 1080,
        IDC_LIVESTAT_OWNER = 1081,
        IDC_LIVESTAT_TIME = 1259,
        IDC_DISCOVER_STATE = 1106,
        IDC_DISCOVER_OWNER = 1242,
        IDC_DISCOVER_TIME = 1260,
    };
    // The count text of a kind 1..13.
    static int KindCountId(int kind);

    CFloorPropertiesDlg(wxWindow* parent, const FloorPropertiesForm& form);
};
