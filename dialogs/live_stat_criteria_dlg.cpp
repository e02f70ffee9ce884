/*
 * Edits one device kind's criteria as a grid of twelve rows, through a CriteriaEditor that works
 * on the document's device array. Controls hold only what is shown: each handler first flushes
 * pending typing, then passes the change to the editor, and ShowRow() copies the editor's state
 * back where other controls of the row may be affected. A change of kind or a reset refills all
 * rows. The row number links everything, as it indexes the labels, the control table, the control
 * names and the editor's calls.
 */
#include "dialogs/live_stat_criteria_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "floorplan/document.h"
#include "platform/wx/wx_ui_services.h"

using platform::FromWx;
using platform::ToWx;

namespace {

constexpr int kCommandWidth = 150;
constexpr int kTextWidth = 190;
constexpr int kShortWidth = 34;
constexpr int kConditionWidth = 80;
constexpr int kGap = 4;
constexpr int kTodoRow = CRITERIA_ROW_TODO;

// The To Do row stands right under the live-state row.
constexpr std::array<int, CRITERIA_ROWS> kScreenOrder{0, kTodoRow, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Indexed by row number, not by place on the screen: "To Do" is last here, at 11, though
// kScreenOrder puts it second in the grid.
const char* const kRowLabels[CRITERIA_ROWS] = {
    "Live Stat\nStatus (LSS)", "Name",   "IP Address", "Username", "MAC/Port", "to Jack/#",
    "Comment\n/Marker",        "/ Text", "\\ Text",    "-- Text",  "| Text",   "To Do",
};

const char* const kHelpLines[] = {
    "\"Live Stat\" automates the task of checking a physical device's status, getting the "
    "information, and showing it to you on Tarvello's objects.",
    "When \"Live Stat\" is enabled, it will execute each device's property command to retrieve "
    "the data to populate the device's property fields. This is to constantly keep",
    "the device updated to reflect any changes the physical device has. Example, you can read "
    "data from a comma-delimited file and puts it to the device <Name> field.",
    "Live stat allows information to be retrieved dynamically from external sources instead of "
    "manually entering in the information.",
};

const char* const kMacroLegend =
    "$tlN = Name; $tlI = IP Address; $tlU = Username; $tlM = MAC Addr; $tlJ = Jack; $tlC = Comment; "
    "$tl/ = / Text; $tl\\ = \\ Text; $tl- = - Text; $tl| = | Text; $tlT = Todo";

// RowName("command", 3) gives "command3"; the names tell apart controls that all have wxID_ANY as
// their id.
wxString RowName(const char* what, int row)
{
    return wxString::Format("%s%d", what, row);
}

wxArrayString Items(const std::vector<CString>& items)
{
    wxArrayString shown;
    for (const CString& item : items)
        shown.Add(ToWx(item));
    return shown;
}

// A static text that never resizes the dialog by its changing contents.
wxStaticText* Cell(wxWindow* parent, int width)
{
    // Text longer than the fixed width ends in an ellipsis instead of pushing the neighbouring
    // cells aside.
    return new wxStaticText(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1),
                            wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
}

} // namespace

CLiveStatCriteriaDlg::CLiveStatCriteriaDlg(wxWindow* parent, CTarvelloDoc& document)
    : wxDialog(parent, wxID_ANY, "Live Stat Information Retrieval Criteria"),
      m_editor(document.m_arrDevices)
{
    auto* top = new wxBoxSizer(wxVERTICAL); // owned by the dialog, its controls by wx
    for (const char* line : kHelpLines) {
        auto* help = new wxStaticText(this, wxID_ANY, line);
        // Wrapped at 900 pixels before it joins the sizer, so that the dialog is measured with the
        // broken lines and not with one very long line.
        help->Wrap(900);
        top->Add(help, 0, wxLEFT | wxRIGHT | wxTOP, kGap * 2);
    }

    auto* device = new wxBoxSizer(wxHORIZONTAL);
    device->Add(new wxStaticText(this, wxID_ANY, "Device:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    m_kinds = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(kCommandWidth, -1),
                           Items(CriteriaEditor::KindItems()), 0, wxDefaultValidator, "kinds");
    device->Add(m_kinds, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap * 6);
    device->Add(new wxStaticText(this, wxID_ANY, "Select the Command for the devices' properties:"), 0,
                wxALIGN_CENTER_VERTICAL);
    top->Add(device, 0, wxALL, kGap * 2);

    top->Add(CreateGrid(), 0, wxLEFT | wxRIGHT, kGap * 2);
    top->Add(CreateExampleArea(), 0, wxALL, kGap * 2);

    top->Add(new wxStaticText(this, wxID_ANY,
                              "To substitute environment field variables, use the following (note: "
                              "not case sensitive):"),
             0, wxLEFT | wxRIGHT, kGap * 2);
    top->Add(new wxStaticText(this, wxID_ANY, kMacroLegend), 0, wxLEFT | wxRIGHT, kGap * 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // With wxID_OK the button needs no handler of its own: wx's standard handling ends in
    // EndModal(), where pending typing is written.
    auto* close = new wxButton(this, wxID_OK, "Close");
    auto* reset = new wxButton(this, wxID_ANY, "Reset", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "reset");
    buttons->Add(close, 0, wxRIGHT, kGap * 2);
    buttons->Add(reset);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, kGap * 2);
    // The command lists are still empty when the dialog is measured, so it is the fixed control
    // widths that leave room for what ShowRows() puts in.
    SetSizerAndFit(top);

    m_kinds->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindChosen(); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });

    // The dialog opens on "Computer".
    const auto& kinds = CriteriaEditor::KindItems();
    // The entry is found by its kind, so the list may be reordered freely. SetSelection() sends no
    // choice event and OnKindChosen() does not run; the rows below therefore show the kind on
    // which the editor itself starts.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (CriteriaEditor::KindOfItem(kinds[i]) == HWTYPE_COMPUTER)
            m_kinds->SetSelection(int(i));
    ShowRows();
}

// Left to the base class, the child windows would be destroyed only after m_edits and m_editor,
// which the edits' callbacks use.
CLiveStatCriteriaDlg::~CLiveStatCriteriaDlg()
{
    // The edits go while the handlers' state still stands.
    DestroyChildren();
}

wxSizer* CLiveStatCriteriaDlg::CreateGrid()
{
    // The eight columns are label, command, argument, delimiter, field position, search, check box
    // and condition. The sizer fills them strictly in the order of the calls, so the heading and
    // each row must add exactly eight items, or everything after them shifts.
    auto* grid = new wxFlexGridSizer(8, kGap, kGap);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Command"), 0, wxALIGN_BOTTOM);
    auto* argument = new wxBoxSizer(wxVERTICAL);
    argument->Add(new wxStaticText(this, wxID_ANY, "Argument"));
    // The hint shares the heading cell with "Argument" and stays blank until ShowExample() fills
    // it.
    m_hint = Cell(this, kTextWidth);
    m_hint->SetName("hint");
    argument->Add(m_hint);
    grid->Add(argument, 0, wxALIGN_BOTTOM);
    grid->Add(new wxStaticText(this, wxID_ANY, "De-\nlimiter"), 0, wxALIGN_BOTTOM);
    grid->Add(new wxStaticText(this, wxID_ANY, "Field\nPos"), 0, wxALIGN_BOTTOM);
    auto* search = new wxStaticText(this, wxID_ANY,
                                    "Search for (not case sensitive - use Perl 5 reglr expr syntax)",
                                    wxDefaultPosition, wxSize(kTextWidth, -1));
    search->Wrap(kTextWidth);
    grid->Add(search, 0, wxALIGN_BOTTOM);
    grid->Add(new wxStaticText(this, wxID_ANY, "If\nMatch"), 0, wxALIGN_BOTTOM);
    grid->Add(new wxStaticText(this, wxID_ANY, "Live Stat\nIndicator (LSI)"), 0, wxALIGN_BOTTOM | wxALIGN_RIGHT);
    for (int row : kScreenOrder)
        CreateRow(*grid, row);
    return grid;
}

wxTextCtrl* CLiveStatCriteriaDlg::CreateEdit(int row, CriteriaEdit edit, const char* name, int width)
{
    auto* field = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1), 0,
                                 wxDefaultValidator, RowName(name, row));
    // The two callbacks hand the text to EnterEdit() and LeaveEdit(). They run after this function
    // has returned, so row, edit and field are captured by value.
    m_edits.Watch(
        field, [this, row, edit, field] { m_editor.EnterEdit(row, edit, FromWx(field->GetValue())); },
        [this, row, edit, field] { m_editor.LeaveEdit(row, edit, FromWx(field->GetValue())); });
    return field;
}

void CLiveStatCriteriaDlg::CreateRow(wxFlexGridSizer& grid, int row)
{
    // Controls that a row does not have keep their null pointers here, and ShowRow() tests for
    // that.
    RowControls& controls = m_rows[std::size_t(row)];
    grid.Add(new wxStaticText(this, wxID_ANY, kRowLabels[row]), 0, wxALIGN_CENTER_VERTICAL);

    controls.command = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(kCommandWidth, -1), 0,
                                    nullptr, 0, wxDefaultValidator, RowName("command", row));
    controls.command->Bind(wxEVT_CHOICE, [this, row](wxCommandEvent&) { OnCommandChosen(row); });
    grid.Add(controls.command, 0, wxALIGN_CENTER_VERTICAL);

    controls.argument = CreateEdit(row, CriteriaEdit::Argument, "argument", kTextWidth);
    grid.Add(controls.argument, 0, wxALIGN_CENTER_VERTICAL);
    // The live-state row has no delimiter and no field position; two spacers hold their cells so
    // that the search field stays in its column.
    if (row == 0) {
        grid.AddSpacer(0);
        grid.AddSpacer(0);
    } else {
        controls.delimiter = CreateEdit(row, CriteriaEdit::Delimiter, "delimiter", kShortWidth);
        controls.fieldPosition = CreateEdit(row, CriteriaEdit::FieldPosition, "position", kShortWidth);
        grid.Add(controls.delimiter, 0, wxALIGN_CENTER_VERTICAL);
        grid.Add(controls.fieldPosition, 0, wxALIGN_CENTER_VERTICAL);
    }
    controls.search = CreateEdit(row, CriteriaEdit::Search, "search", kTextWidth);
    grid.Add(controls.search, 0, wxALIGN_CENTER_VERTICAL);

    // Rows 7 to 10 are the four line texts, which offer "draw line", and row 11 is To Do with "set
    // reminder". The rows before them get a spacer in this column.
    if (row >= 7) {
        controls.check = new wxCheckBox(this, wxID_ANY, row == kTodoRow ? "set reminder" : "draw line",
                                        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                        RowName("check", row));
        controls.check->Bind(wxEVT_CHECKBOX, [this, row](wxCommandEvent&) { OnCheck(row); });
        grid.Add(controls.check, 0, wxALIGN_CENTER_VERTICAL);
    } else {
        grid.AddSpacer(0);
    }

    auto* condition = new wxBoxSizer(wxHORIZONTAL);
    condition->Add(new wxStaticText(this, wxID_ANY, row == 0 ? "Returns Match =" : "execute command if"), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    // These items depend on the row alone, not on the device kind, so they are filled once here,
    // while the command lists are filled anew in ShowRows().
    controls.condition = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(kConditionWidth, -1),
                                      Items(CriteriaEditor::ConditionItems(row)), 0, wxDefaultValidator,
                                      RowName("condition", row));
    controls.condition->Bind(wxEVT_CHOICE, [this, row](wxCommandEvent&) { OnConditionChosen(row); });
    condition->Add(controls.condition, 0, wxALIGN_CENTER_VERTICAL);
    grid.Add(condition, 0, wxALIGN_RIGHT);
}

wxSizer* CLiveStatCriteriaDlg::CreateExampleArea()
{
    // Eight columns again, so that the examples resemble the rows above. Each example takes two
    // grid lines, sixteen items: the cells with their condition, then the explanation.
    auto* grid = new wxFlexGridSizer(8, kGap, kGap);
    CreateExampleLine(*grid, "Example\n(LSS):", "Returns Match =", m_liveStateExample);
    CreateExampleLine(*grid, "Example:", "execute command if", m_fieldExample);
    return grid;
}

void CLiveStatCriteriaDlg::CreateExampleLine(wxFlexGridSizer& grid, const wxString& label,
                                             const wxString& conditionLabel, ExampleCells& cells)
{
    grid.Add(new wxStaticText(this, wxID_ANY, label));
    // The widths of the command, argument, delimiter, position and search columns; they make up
    // cells 0 to 4.
    const int widths[] = {kCommandWidth, kTextWidth, kShortWidth, kShortWidth, kTextWidth};
    for (std::size_t i = 0; i < std::size(widths); ++i) {
        cells[i] = Cell(this, widths[i]);
        grid.Add(cells[i]);
    }
    grid.AddSpacer(0);
    auto* condition = new wxBoxSizer(wxHORIZONTAL);
    condition->Add(new wxStaticText(this, wxID_ANY, conditionLabel), 0, wxRIGHT, kGap);
    // Cell 5 is the condition and cell 6 the explanation. ShowExample() fills the cells by these
    // numbers, so the order must agree with the editor's example texts.
    cells[5] = Cell(this, kConditionWidth);
    condition->Add(cells[5]);
    grid.Add(condition, 0, wxALIGN_RIGHT);
    // The explanation stands under the cells.
    grid.AddSpacer(0);
    // The width is fixed at 150 + 2 * 190 = 530 pixels, and the text does not resize itself when
    // an explanation of another length is put in.
    cells[6] = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition,
                                wxSize(kCommandWidth + 2 * kTextWidth, -1), wxST_NO_AUTORESIZE);
    grid.Add(cells[6]);
    for (int i = 0; i < 6; ++i)
        grid.AddSpacer(0);
}

void CLiveStatCriteriaDlg::FillCommandList(int row)
{
    // Set() replaces the items and drops the selection, so ShowRow() has to follow to select the
    // row's command again.
    m_rows[std::size_t(row)].command->Set(Items(m_editor.CommandItems(row)));
}

void CLiveStatCriteriaDlg::ShowRows()
{
    for (int row = 0; row < CRITERIA_ROWS; ++row) {
        FillCommandList(row);
        ShowRow(row);
    }
}

void CLiveStatCriteriaDlg::ShowRow(int row)
{
    const CriteriaRow& shown = m_editor.Row(row);
    RowControls& controls = m_rows[std::size_t(row)];
    controls.command->SetSelection(shown.commandItem);
    // The command list does not depend on hasRecord as the other controls do: in a row without a
    // record it can still be usable while the rest is disabled.
    controls.command->Enable(shown.commandListEnabled);
    // Row 0 passes null for its two absent edits. ChangeValue() sends no text event, so filling a
    // field is not taken for typing.
    auto showEdit = [&](wxTextCtrl* edit, const CString& text, bool enabled) {
        if (!edit)
            return;
        edit->ChangeValue(ToWx(text));
        edit->Enable(shown.hasRecord && enabled);
    };
    showEdit(controls.argument, shown.argument, shown.enabled.argument);
    showEdit(controls.delimiter, shown.delimiter, shown.enabled.delimiter);
    // The field position has no flag of its own and is enabled together with the delimiter.
    showEdit(controls.fieldPosition, shown.fieldPosition, shown.enabled.delimiter);
    showEdit(controls.search, shown.search, shown.enabled.search);
    if (controls.check) {
        controls.check->SetValue(shown.check);
        controls.check->Enable(shown.hasRecord && shown.enabled.check);
    }
    controls.condition->SetSelection(shown.conditionItem);
    controls.condition->Enable(shown.hasRecord && shown.enabled.condition);
}

void CLiveStatCriteriaDlg::ShowExample()
{
    // This runs after a command is chosen, so the hint and both examples are blank when the dialog
    // opens. SetLabelText() keeps an "&" in the texts literal.
    const CriteriaExample& example = m_editor.Example();
    m_hint->SetLabelText(ToWx(example.hint));
    for (std::size_t i = 0; i < m_liveStateExample.size(); ++i) {
        m_liveStateExample[i]->SetLabelText(ToWx(example.liveState[i]));
        m_fieldExample[i]->SetLabelText(ToWx(example.field[i]));
    }
}

void CLiveStatCriteriaDlg::OnKindChosen()
{
    // What was typed belongs to the kind shown until now.
    m_edits.Flush();
    const int index = m_kinds->GetSelection();
    const auto& kinds = CriteriaEditor::KindItems();
    if (index < 0 || std::size_t(index) >= kinds.size())
        return;
    // The editor must change kind before the rows are drawn, since ShowRows() asks it for both the
    // command lists and the values.
    m_editor.SelectKind(CriteriaEditor::KindOfItem(kinds[std::size_t(index)]));
    ShowRows();
}

void CLiveStatCriteriaDlg::OnCommandChosen(int row)
{
    // Typing goes to the editor first, because ShowRow() below overwrites the row's edits with the
    // editor's state.
    m_edits.Flush();
    const int index = m_rows[std::size_t(row)].command->GetSelection();
    // The selected position is translated through the editor's current items, so the list on
    // screen must have been filled from the same items in the same order.
    const auto items = m_editor.CommandItems(row);
    if (index < 0 || std::size_t(index) >= items.size())
        return;
    m_editor.ChooseCommand(row, items[std::size_t(index)]);
    // A command can change the row's texts and which fields are enabled, so the whole row is shown
    // again; other rows stay as they are.
    ShowRow(row);
    ShowExample();
}

void CLiveStatCriteriaDlg::OnConditionChosen(int row)
{
    m_edits.Flush();
    const int index = m_rows[std::size_t(row)].condition->GetSelection();
    const auto items = CriteriaEditor::ConditionItems(row);
    // Nothing is redrawn, as the list already shows the choice; without a valid selection the
    // editor is left unchanged.
    if (index >= 0 && std::size_t(index) < items.size())
        m_editor.ChooseCondition(row, items[std::size_t(index)]);
}

void CLiveStatCriteriaDlg::OnCheck(int row)
{
    m_edits.Flush();
    // The handler is bound only in rows that have a check box, so the pointer is not null here.
    m_editor.SetCheck(row, m_rows[std::size_t(row)].check->GetValue());
}

void CLiveStatCriteriaDlg::OnReset()
{
    // Flushing comes before the question, so text typed just before is kept if the user answers
    // No.
    m_edits.Flush();
    wxMessageDialog question(this, CriteriaEditor::kResetQuestion, GetTitle(), wxYES_NO | wxICON_NONE);
    if (question.ShowModal() != wxID_YES)
        return;
    m_editor.ResetAll();
    ShowRows();
}

void CLiveStatCriteriaDlg::EndModal(int retCode)
{
    // This happens for any return code, as changes are not held back for an OK. The flush comes
    // before Stop() so that typing still pending is written first.
    m_edits.Flush();
    m_edits.Stop();
    wxDialog::EndModal(retCode);
}
