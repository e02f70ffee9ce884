/*
 * Builds the zoom dialog from three number fields, each tied by a range validator to a member of
 * the dialog. Run copies the caller's values into the members, shows the dialog, and copies them
 * back only after OK. In between, wx moves the data between members and fields, and OK closes the
 * dialog only when Validate accepts.
 */
#include "dialogs/custom_zoom_dlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/dialog_units.h"
#include "dialogs/range_validator.h"

namespace {

// Typed characters other than digits are dropped; a paste is not filtered,
// which the range check still catches.
void AcceptDigitsOnly(wxKeyEvent& event)
{
    // Control characters lie below the space and pass, such as Backspace (8), as do keys without a
    // character, which give 0. Delete is 127 and needs its own exception.
    const wxChar typed = event.GetUnicodeKey();
    if (typed >= ' ' && typed != WXK_DELETE && (typed < '0' || typed > '9'))
        return;
    event.Skip();
}

} // namespace

CCustomZoomDlg::CCustomZoomDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Custom Zoom")
{
    const DialogUnits du(*this);
    // Created in the order of the tab stops; the children are owned by the dialog.
    new wxStaticText(this, wxID_ANY, "Zoom Floormap %", du.At(7, 16));
    auto* floormap = new wxTextCtrl(this, IDC_ZOOM_FLOORMAP, wxString(), du.At(72, 13), du.Size(40, 14), 0,
                                    IntegerRangeValidator(&m_nZoomFloormap, 1, 2000));
    // The font scale cannot share this filter: its range starts at -10, so it needs the minus
    // sign.
    floormap->Bind(wxEVT_CHAR, AcceptDigitsOnly);
    new wxStaticText(this, wxID_ANY, "Zoom Devices %", du.At(8, 35));
    new wxTextCtrl(this, IDC_ZOOM_DEVICES, wxString(), du.At(72, 31), du.Size(40, 14), 0,
                   IntegerRangeValidator(&m_nZoomDevices, 1, 2000));
    new wxStaticText(this, wxID_ANY, "Font Scale:", du.At(27, 53));
    new wxTextCtrl(this, IDC_FONT_SCALE, wxString(), du.At(72, 49), du.Size(30, 14), 0,
                   IntegerRangeValidator(&m_nFontScale, -10, 50));
    auto* ok = new wxButton(this, wxID_OK, "OK", du.At(18, 79), du.Size(37, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", du.At(67, 79), du.Size(37, 14));
    ok->SetDefault();
    SetClientSize(du.Size(132, 100));
}

bool CCustomZoomDlg::Run(CustomZoomValues& values)
{
    // Has to happen before ShowModal, which fills the fields from these members.
    m_nZoomFloormap = values.zoomFloormap;
    m_nZoomDevices = values.zoomDevices;
    m_nFontScale = values.fontScale;
    if (ShowModal() != wxID_OK)
        return false;
    values = {m_nZoomFloormap, m_nZoomDevices, m_nFontScale};
    return true;
}

bool CCustomZoomDlg::Validate()
{
    // Stops at the first refusal, so later fields are not checked. Going by creation order would
    // put the device zoom before the font scale.
    for (int id : {IDC_ZOOM_FLOORMAP, IDC_FONT_SCALE, IDC_ZOOM_DEVICES}) {
        wxWindow* field = FindWindow(id);
        if (field && field->GetValidator() && !field->GetValidator()->Validate(this))
            return false;
    }
    return true;
}
