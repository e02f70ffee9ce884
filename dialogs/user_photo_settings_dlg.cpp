/*
 * Lets the user edit a folder and a percentage and hands both back on OK alone. Run copies the
 * values into the members, and ShowModal has wxWidgets call TransferDataToWindow to fill the
 * controls. OK validates, then calls TransferDataFromWindow, which puts the input into the members
 * for Run to copy out. The folder is moved by hand here, the scale by its validator.
 */
#include "dialogs/user_photo_settings_dlg.h"

#include <climits>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/dialog_units.h"
#include "dialogs/range_validator.h"
#include "platform/wx/wx_ui_services.h"

CUserPhotoSettingsDlg::CUserPhotoSettingsDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "User Photo Settings")
{
    const DialogUnits du(*this);
    // The children are owned by the dialog.
    new wxStaticText(this, wxID_ANY, "Enter the path to the user photos", du.At(26, 26));
    m_folder = new wxTextCtrl(this, IDC_PHOTO_FOLDER, wxString(), du.At(26, 38), du.Size(232, 14));
    auto* hint = new wxStaticText(this, wxID_ANY,
                                  "photos must be in bitmap (bmp) format and width of the photo should be 128 "
                                  "pixels. use the USERNAME to name the file.",
                                  du.At(59, 57), du.Size(197, 16));
    hint->Wrap(du.Size(197, 16).GetWidth());
    new wxStaticText(this, wxID_ANY, "Photo scale ", du.At(26, 88));
    // Any whole number is taken; the drawing keeps the scale within what it can stretch to.
    new wxTextCtrl(this, IDC_PHOTO_SCALE, wxString(), du.At(71, 86), du.Size(21, 14), 0,
                   IntegerRangeValidator(&m_nPhotoScale, INT_MIN, INT_MAX));
    new wxStaticText(this, wxID_ANY, "%", du.At(95, 88));
    auto* ok = new wxButton(this, wxID_OK, "OK", du.At(66, 142), du.Size(50, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", du.At(179, 142), du.Size(50, 14));
    ok->SetDefault();
    SetClientSize(du.Size(280, 170));
}

bool CUserPhotoSettingsDlg::Run(UserPhotoValues& values)
{
    // The members must be set before ShowModal, which fills the controls from them.
    m_strPhotoFolder = values.photoFolder;
    m_nPhotoScale = values.photoScale;
    // On Cancel the caller's values stay as they were.
    if (ShowModal() != wxID_OK)
        return false;
    values = {m_strPhotoFolder, m_nPhotoScale};
    return true;
}

bool CUserPhotoSettingsDlg::TransferDataToWindow()
{
    m_folder->ChangeValue(platform::ToWx(m_strPhotoFolder));
    return wxDialog::TransferDataToWindow();
}

bool CUserPhotoSettingsDlg::TransferDataFromWindow()
{
    // The base call runs the validators and so stores the scale; if it fails, the folder is not
    // taken either.
    if (!wxDialog::TransferDataFromWindow())
        return false;
    m_strPhotoFolder = platform::FromWx(m_folder->GetValue());
    return true;
}
