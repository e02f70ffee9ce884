#include "dialogs/user_photo_settings_dlg.h"

#include <climits>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/range_validator.h"
#include "platform/wx/wx_ui_services.h"

CUserPhotoSettingsDlg::CUserPhotoSettingsDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "User Photo Settings")
{
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    // The children are owned by the dialog.
    new wxStaticText(this, wxID_ANY, "Enter the path to the user photos", at(26, 26));
    m_folder = new wxTextCtrl(this, IDC_PHOTO_FOLDER, wxString(), at(26, 38), size(232, 14));
    auto* hint = new wxStaticText(this, wxID_ANY,
                                  "photos must be in bitmap (bmp) format and width of the photo should be 128 "
                                  "pixels. use the USERNAME to name the file.",
                                  at(59, 57), size(197, 16));
    hint->Wrap(size(197, 16).GetWidth());
    new wxStaticText(this, wxID_ANY, "Photo scale ", at(26, 88));
    // Any whole number is taken; the drawing keeps the scale within what it can stretch to.
    new wxTextCtrl(this, IDC_PHOTO_SCALE, wxString(), at(71, 86), size(21, 14), 0,
                   IntegerRangeValidator(&m_nPhotoScale, INT_MIN, INT_MAX));
    new wxStaticText(this, wxID_ANY, "%", at(95, 88));
    auto* ok = new wxButton(this, wxID_OK, "OK", at(66, 142), size(50, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", at(179, 142), size(50, 14));
    ok->SetDefault();
    SetClientSize(size(280, 170));
}

bool CUserPhotoSettingsDlg::Run(UserPhotoValues& values)
{
    m_strPhotoFolder = values.photoFolder;
    m_nPhotoScale = values.photoScale;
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
    if (!wxDialog::TransferDataFromWindow())
        return false;
    m_strPhotoFolder = platform::FromWx(m_folder->GetValue());
    return true;
}
