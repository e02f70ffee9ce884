// Tools > Users Photo Path..: the folder of the users' photos and their scale.
// The folder is not checked: photos that cannot be read are simply not shown.
#pragma once

#include <wx/dialog.h>

#include "floorplan/display_dialogs.h"

class wxTextCtrl;

class CUserPhotoSettingsDlg final : public wxDialog, public UserPhotoSettingsDialog {
public:
    static constexpr int IDC_PHOTO_FOLDER = 1289;
    static constexpr int IDC_PHOTO_SCALE = 1291;

    explicit CUserPhotoSettingsDlg(wxWindow* parent);

    bool Run(UserPhotoValues& values) override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    CString m_strPhotoFolder;
    int m_nPhotoScale = 0;

private:
    wxTextCtrl* m_folder = nullptr; // owned by the dialog
};
