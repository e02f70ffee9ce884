/*
 * Edits the application records through a fixed set of row controls that act as a window onto a
 * longer list. Scrolling moves the form's window, not the controls, and RefreshRows then fills the
 * same controls from other records. Edits go the other way through UpdateRecord, which hands a
 * whole row to the form. A row number means whatever record the form shows there at that moment,
 * so pending edits are flushed before the form scrolls, adds or deletes, and the rows are
 * refreshed after.
 */
#include "dialogs/external_apps_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/windowed_rows_scroll.h"
#include "platform/wx/wx_ui_services.h"

using platform::FromWx;
using platform::ToWx;

namespace {

constexpr int kGap = 4;
constexpr int kNameWidth = 180;
constexpr int kCommandWidth = 380;

const char* const kHelpLines[] = {
    "To run Program/Command:",
    "1) check the \"On Menu\" box. (checked items will be added to the menu, \"Application\", for execution)",
    "2) Type a friendly name (This name will be displayed on the menu, \"Application\")",
    "3) Type the command to execute",
    "To substitute environment variables, use the following (note: not case sensitive):",
    "$tlN = Name; $tlI = IP Address; $tlU = Username; $tlJ = Jack;  $tlC = Comment;",
    "$tlW = a window will pop-up to allow more text to be inserted before the command is executed;",
    "$tl/ = / Text;  $tl\\ = \\ Text;       $tl- = - Text;          $tl| = | Text;  $tlT = Todo;",
    " (note: to execute a command at least once, one equipment must be selected. Multiple selection "
    "will executed the",
    "command multiple times.)",
};

wxString RowName(const char* what, int row)
{
    // Row numbers start at 0: "name" and row 0 give "name0".
    return wxString::Format("%s%d", what, row);
}

} // namespace

CExternalAppsDlg::CExternalAppsDlg(wxWindow* parent, CTarvelloDoc& document)
    : wxDialog(parent, wxID_ANY, "External Applications"), m_form(document)
{
    auto* top = new wxBoxSizer(wxVERTICAL); // owned by the dialog, its controls by wx
    top->Add(CreateRows(), 0, wxALL, kGap * 2);
    auto* add = new wxButton(this, wxID_ANY, "Add", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "add");
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    top->Add(add, 0, wxLEFT | wxRIGHT, kGap * 2);
    for (const char* line : kHelpLines) {
        auto* help = new wxStaticText(this, wxID_ANY, wxString());
        // SetLabelText shows the line literally; a label given to the constructor would have an &
        // taken as a mnemonic mark.
        help->SetLabelText(line);
        top->Add(help, 0, wxLEFT | wxRIGHT | wxTOP, kGap * 2);
    }
    // The button carries wxID_OK, so wxDialog closes through EndModal without a handler here.
    // There is no Cancel button, so Escape goes to this one too.
    top->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALIGN_RIGHT | wxALL, kGap * 2);
    SetSizerAndFit(top);
    // Comes after the fit, which measured the dialog with every row's controls visible;
    // RefreshRows lays out again but does not resize the dialog.
    RefreshRows();
}

// Members are destroyed before the wxDialog base would delete the children, whose handlers use
// m_form and m_edits.
CExternalAppsDlg::~CExternalAppsDlg()
{
    // The edits go while the handlers' state still stands.
    DestroyChildren();
}

wxSizer* CExternalAppsDlg::CreateRows()
{
    auto* rows = new wxFlexGridSizer(4, kGap, kGap);
    rows->Add(new wxStaticText(this, wxID_ANY, "On\nMenu"), 0, wxALIGN_BOTTOM);
    rows->Add(new wxStaticText(this, wxID_ANY, "Name (shows up on the menu)"), 0, wxALIGN_BOTTOM);
    rows->Add(new wxStaticText(this, wxID_ANY, "Program/Command to execute"), 0, wxALIGN_BOTTOM);
    // Fills the heading cell over the delete buttons; without it the first row would start in the
    // fourth column.
    rows->AddSpacer(0);
    for (int row = 0; row < ExternalAppsForm::kRows; ++row) {
        RowControls& controls = m_rows[std::size_t(row)];
        controls.onMenu = new wxCheckBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                         wxDefaultValidator, RowName("onMenu", row));
        // The row is captured by value, as the loop variable is gone when the handler runs.
        controls.onMenu->Bind(wxEVT_CHECKBOX, [this, row](wxCommandEvent&) {
            m_edits.Flush();
            UpdateRecord(row);
        });
        auto edit = [&](const char* name, int width) {
            auto* field = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1), 0,
                                         wxDefaultValidator, RowName(name, row));
            m_edits.Watch(field, {}, [this, row] { UpdateRecord(row); });
            return field;
        };
        controls.name = edit("name", kNameWidth);
        controls.command = edit("command", kCommandWidth);
        controls.remove = RowDeleteButton(this, row, [this, row] { OnDelete(row); });
        rows->Add(controls.onMenu, 0, wxALIGN_CENTER);
        rows->Add(controls.name, 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(controls.command, 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(controls.remove, 0, wxALIGN_CENTER_VERTICAL);
    }
    // Also sets m_scroll, which RefreshRows dereferences, so the rows must be created before the
    // first refresh.
    return WithRowsScrollBar(this, rows, "applications", [this](wxScrollEvent& event) { OnScroll(event); },
                             m_scroll);
}

void CExternalAppsDlg::RefreshRows()
{
    for (int row = 0; row < ExternalAppsForm::kRows; ++row) {
        RowControls& controls = m_rows[std::size_t(row)];
        const ApplicationRow& shown = m_form.At(row);
        controls.onMenu->SetValue(shown.onMenu);
        // ChangeValue sends no text event, where SetValue would, so filling the edits does not
        // look like typing.
        controls.name->ChangeValue(ToWx(shown.name));
        controls.command->ChangeValue(ToWx(shown.command));
        ShowRowControls({controls.onMenu, controls.name, controls.command, controls.remove}, m_form.Shown(row));
    }
    ShowRowsScrollBar(*m_scroll, m_form.Window());
    Layout();
}

void CExternalAppsDlg::UpdateRecord(int row)
{
    const RowControls& controls = m_rows[std::size_t(row)];
    m_form.Update(row, {controls.onMenu->GetValue(), FromWx(controls.name->GetValue()),
                        FromWx(controls.command->GetValue())});
}

void CExternalAppsDlg::OnScroll(wxScrollEvent& event)
{
    const auto step = ScrollStepOf(event);
    if (!step)
        return;
    // Everything shown is written back before the window moves. If the window starts at record 3
    // and moves down by one, a write made after the move would put record 3's texts into record 4.
    m_edits.Flush();
    for (int row = 0; row < ExternalAppsForm::kRows; ++row)
        UpdateRecord(row);
    m_form.Scroll(*step, event.GetPosition());
    RefreshRows();
}

void CExternalAppsDlg::OnAdd()
{
    m_edits.Flush();
    if (!m_form.Add())
        wxMessageBox("Out of memory", GetTitle(), wxOK | wxICON_ERROR, this);
    // Runs after a failed Add too, so the controls match the form either way.
    RefreshRows();
}

void CExternalAppsDlg::OnDelete(int row)
{
    // A write left pending until after the deletion would go to whatever record this row shows
    // then.
    m_edits.Flush();
    m_form.Delete(row);
    RefreshRows();
}

void CExternalAppsDlg::EndModal(int retCode)
{
    // The last edit is written first, and only then does the watching stop.
    m_edits.Flush();
    m_edits.Stop();
    wxDialog::EndModal(retCode);
}

void ExternalAppsRunner::Run(CTarvelloDoc& document)
{
    CExternalAppsDlg dialog(m_parent, document);
    // The result is not needed: the edits are already in the records.
    dialog.ShowModal();
}
