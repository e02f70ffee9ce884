// A window of its own beside the main window, with a menu when it needs one:
// hidden from start-up, shown by a View command, only hidden by its close box.
// It lives until the main window's close destroys it.
#pragma once

#include <wx/frame.h>

class ModelessFrame : public wxFrame {
public:
    ModelessFrame(const wxString& title, const wxSize& size);

    // A minimized window comes back, a hidden one shows, and either is
    // brought to the top.
    void ShowModeless();

private:
    void OnClose(wxCloseEvent& event);
};
