/*
 * Asks for a text through a modal dialog that shows a command line as a label above a multi-line
 * edit. Ask() creates the dialog on the stack, runs it and reads Text() while its controls still
 * exist. Execute yields the edited text; every other way of closing yields no value.
 */
#include "dialogs/insert_text_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/wx/wx_ui_services.h"

namespace {
constexpr int kGap = 4;
} // namespace

CInsertTextDlg::CInsertTextDlg(wxWindow* parent, const CString& command, const CString& text)
    : wxDialog(parent, wxID_ANY, "Insert text to Command")
{
    auto* top = new wxBoxSizer(wxVERTICAL); // owned by the dialog, its controls by wx
    top->Add(new wxStaticText(this, wxID_ANY, "Command:"), 0, wxLEFT | wxRIGHT | wxTOP, kGap * 2);
    auto* shown = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "command");
    // SetLabelText() keeps an "&" in the command visible; given as a plain label, "a & b" would
    // lose it to a keyboard mnemonic.
    shown->SetLabelText(platform::ToWx(command));
    top->Add(shown, 0, wxLEFT | wxRIGHT, kGap * 2);
    top->Add(new wxStaticText(this, wxID_ANY, "Insert Text:"), 0, wxLEFT | wxRIGHT | wxTOP, kGap * 2);
    m_text = new wxTextCtrl(this, wxID_ANY, platform::ToWx(text), wxDefaultPosition, wxSize(420, 90),
                            wxTE_MULTILINE | wxVSCROLL, wxDefaultValidator, "text");
    top->Add(m_text, 1, wxEXPAND | wxLEFT | wxRIGHT, kGap * 2);
    top->Add(new wxStaticText(this, wxID_ANY, "Note: Text typed in the field will be inserted into the command"),
             0, wxALL, kGap * 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "E&xecute"), 0, wxRIGHT, kGap * 2);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, kGap * 2);
    SetSizerAndFit(top);
}

CString CInsertTextDlg::Text() const
{
    return platform::FromWx(m_text->GetValue());
}

std::optional<CString> InsertTextRunner::Ask(const CString& command, const CString& lastText)
{
    CInsertTextDlg dialog(m_parent, command, lastText);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    // An emptied edit still gives a value, the empty string, so the caller can tell it from a
    // cancelled dialog.
    return dialog.Text();
}
