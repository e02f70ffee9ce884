// The Location Marker dialog: a marker's name and its pictures (add, view,
// remove), and "Mark Area", which confirms the dialog and starts the marking
// of the marker's area on the floor.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "floorplan/location_marker_form.h"

class wxButton;
class wxListBox;

class CLocationMarkerDlg final : public wxDialog {
public:
    enum : int {
        IDC_NAME = 1109,
        IDC_MODIFIED = 1110,
        IDC_RECID = 1113,
        IDC_MARK_AREA = 1146,
        IDC_PICTURES = 1276,
        IDC_ADD = 1277,
        IDC_VIEW = 1278,
        IDC_REMOVE = 1279,
    };

    // `form` must outlive the dialog; OK writes the choices into it.
    CLocationMarkerDlg(wxWindow* parent, LocationMarkerForm& form);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The buttons' work; the file dialog of "Add" hands its choice here.
    void AddPicture(const wxString& path);
    void OnViewPicture();
    void OnRemovePicture();

private:
    void OnAddPicture();
    void OnMarkArea();
    void ShowPictures();

    LocationMarkerForm& m_form;
    // The list's entries as record bytes, in the list's order.
    std::vector<CString> m_pictures;
    wxListBox* m_lstPictures = nullptr;
    wxButton* m_btnMarkArea = nullptr;
};
