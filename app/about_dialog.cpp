/*
 * Lays out the About box with nested sizers, an icon and text row above a right-aligned OK button.
 */
#include "app/about_dialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/program_icon.h"

wxString AboutVersionText()
{
    // The compiler joins the two strings, so the macro must be a string literal.
    return "Tarvello Zozi! version " TARVELLO_VERSION_TEXT;
}

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Tarvello Zozi!")
{
    auto* row = new wxBoxSizer(wxHORIZONTAL); // sizers and children are owned by wx
    row->Add(new wxStaticBitmap(this, wxID_ANY, ProgramIcon()), 0, wxALL, 10);
    row->Add(new wxStaticText(this, wxID_ANY, AboutVersionText()), 1,
             wxALIGN_CENTER_VERTICAL | wxALL, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(column);
    // Escape acts as OK, since the box has no Cancel button.
    SetEscapeId(wxID_OK);
}
