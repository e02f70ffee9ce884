// The About box: the program icon, its name and version, OK.
#pragma once

#include <wx/dialog.h>

class CAboutDlg final : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
};

// "Tarvello Zozi! version 2.0.0.8"
wxString AboutVersionText();
