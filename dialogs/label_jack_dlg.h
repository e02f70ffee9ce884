// The Label Jack dialog of one jack or of several: it shows a LabelJackForm
// and hands the user's choices back to it on OK.
#pragma once

#include <wx/dialog.h>

#include "floorplan/label_jack_form.h"

class wxChoice;

class CLabelJackDlg final : public wxDialog {
public:
    enum : int {
        IDC_JACK = 1027,
        IDC_COMMENT = 1079,
        IDC_MODIFIED = 1108,
        IDC_RECID = 1114,
        IDC_LIVESTAT = 1258,
        IDC_PRIORITY = 1287,
    };

    // `form` must outlive the dialog; OK writes the choices into it.
    CLabelJackDlg(wxWindow* parent, LabelJackForm& form);

    // A single jack needs a priority: without one, the range message, the
    // focus on the list, and the dialog stays open.
    bool Validate() override;
    bool TransferDataFromWindow() override;

private:
    LabelJackForm& m_form;
    wxChoice* m_lstPriority = nullptr;
};
