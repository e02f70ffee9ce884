/*
 * Lets a top-level window outlive its close box: a close that can be vetoed only hides it, and a
 * forced one destroys it.
 */
#include "dialogs/modeless_frame.h"

ModelessFrame::ModelessFrame(const wxString& title, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size)
{
    Bind(wxEVT_CLOSE_WINDOW, &ModelessFrame::OnClose, this);
}

void ModelessFrame::ShowModeless()
{
    if (IsIconized())
        Iconize(false);
    else
        Show();
    Raise();
}

void ModelessFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto()) {
        event.Veto();
        Hide();
        return;
    }
    Destroy();
}
