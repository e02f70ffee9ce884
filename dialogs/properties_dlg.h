// The Properties dialog of one device or of several: it shows a
// PropertiesForm and hands the user's choices back to it on OK.
#pragma once

#include <array>

#include <wx/dialog.h>

#include "floorplan/properties_form.h"

class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxTimePickerCtrl;

class CPropertiesDlg final : public wxDialog {
public:
    // Control ids, as other parts and the tests find the controls.
    enum : int {
        IDC_NAME = 1008,
        IDC_IP = 1010,
        IDC_JACK = 1007,
        IDC_USER = 1062,
        IDC_MAC = 1063,
        IDC_COMMENT = 1064,
        IDC_DEVICE = 1104,
        IDC_PRIORITY = 1286,
        IDC_MODIFIED = 1107,
        IDC_RECID = 1112,
        IDC_LIVESTAT = 1240,
        IDC_DRAW_SLASH = 1168,
        IDC_SLASH_TEXT = 1169,
        IDC_DRAW_BACKSLASH = 1170,
        IDC_BACKSLASH_TEXT = 1171,
        IDC_DRAW_DASH = 1172,
        IDC_DASH_TEXT = 1173,
        IDC_DRAW_PIPE = 1174,
        IDC_PIPE_TEXT = 1175,
        IDC_DATE = 1179,
        IDC_TIME = 1180,
        IDC_TODO = 1181,
        IDC_REMINDER = 1182,
    };

    // `form` must outlive the dialog; OK writes the choices into it.
    CPropertiesDlg(wxWindow* parent, PropertiesForm& form);

    bool TransferDataToWindow() override;
    // A single device needs a priority: without one, the range message, the
    // focus on the list, and the dialog stays open.
    bool Validate() override;
    bool TransferDataFromWindow() override;

private:
    void OnReminder();

    PropertiesForm& m_form;
    wxChoice* m_cboDevice = nullptr;
    wxChoice* m_lstPriority = nullptr;
    // "/", "\", "-", "|" and Reminder, in the order of m_anCheckState.
    std::array<wxCheckBox*, CHECK_COUNT> m_checks{};
    wxDatePickerCtrl* m_dtpDate = nullptr;
    wxTimePickerCtrl* m_dtpTime = nullptr;
};
