/*
 * Builds the controls that record dialogs have in common and converts between their form data and
 * wx. MakeChoice and ChosenIndex are a pair, mapping an optional index to a list selection and
 * back, while AddStatic and AddEdit each append a label and its control to a sizer as two cells.
 * The parent window owns the controls, so callers never delete them.
 */
#include "dialogs/dialog_parts.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "dialogs/range_validator.h"
#include "dialogs/record_text_validator.h"
#include "platform/wx/wx_ui_services.h"

namespace dialog_parts {

namespace {

constexpr int kMultiLineHeight = 60;
constexpr int kEditWidth = 200;

} // namespace

wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<CString>& entries,
                     std::optional<std::size_t> selection)
{
    auto* choice = new wxChoice(parent, id); // owned by the dialog
    for (const auto& entry : entries)
        choice->Append(platform::ToWx(entry));
    // No selection becomes wxNOT_FOUND, which leaves the list blank; ChosenIndex turns it back
    // into an empty optional.
    choice->SetSelection(selection ? int(*selection) : wxNOT_FOUND);
    return choice;
}

std::optional<std::size_t> ChosenIndex(const wxChoice& choice)
{
    const int index = choice.GetSelection();
    return index == wxNOT_FOUND ? std::nullopt : std::optional<std::size_t>(std::size_t(index));
}

bool RefusePriority(wxChoice& priority)
{
    wxWindow* dialog = wxGetTopLevelParent(&priority);
    wxMessageBox(IntegerRangeValidator::RangeMessage(1, 5), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                 wxOK | wxICON_EXCLAMATION, dialog);
    priority.SetFocus();
    // Constant, so that a validation can return this call's result directly.
    return false;
}

void AddStatic(wxWindow* parent, wxSizer& grid, const char* label, int id, const CString& text)
{
    grid.Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL); // owned by the dialog
    grid.Add(new wxStaticText(parent, id, platform::ToWx(text)), 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
}

// The validator is given the address of text, so the string has to outlive the control. The
// control is created empty and gets its contents when the dialog transfers its data.
wxTextCtrl* AddEdit(wxWindow* parent, wxSizer& grid, const char* label, int id, CString& text, long style)
{
    const bool multiLine = (style & wxTE_MULTILINE) != 0;
    grid.Add(new wxStaticText(parent, wxID_ANY, label), 0, // owned by the dialog
             multiLine ? wxALIGN_TOP : wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition,
                                wxSize(kEditWidth, multiLine ? kMultiLineHeight : -1), style,
                                RecordTextValidator(&text));
    grid.Add(edit, 1, wxEXPAND);
    return edit;
}

} // namespace dialog_parts
