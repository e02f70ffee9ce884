/*
 * Shows a FindForm as a dialog and takes the user's choices back into it. The check boxes are tied
 * by validators straight to the form's members, while the search text passes through m_strText
 * because it can come from either of two form fields. "Find Next" transfers everything into the
 * form; after any other close, Run calls KeepTypedText, which saves the text alone.
 * ApplyEnablingRules greys controls according to the two reminder boxes, on opening and at each
 * click on them.
 */
#include "dialogs/find_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "dialogs/dialog_units.h"
#include "dialogs/record_text_validator.h"

namespace {

// The dialog's client size in dialog units.
constexpr int kWidthDlu = 174;
constexpr int kHeightDlu = 198;

// The table ties a box's id, label and place to the form member it edits, so a new option needs
// one row here and, if a mode can grey it, a place in the enabling rules.
struct Box {
    int id;
    const char* label;
    wxRect place; // dialog units
    bool FindForm::*member;
};

// In tab order, the group box's boxes after the first five.
const Box kBoxes[] = {
    {CFindDlg::IDC_REMINDER, "&Reminder", {25, 30, 46, 10}, &FindForm::m_bReminder},
    {CFindDlg::IDC_REMINDERDUE, "Reminder &Due (F4)", {79, 30, 75, 10}, &FindForm::m_bReminderDue},
    {CFindDlg::IDC_WHOLEWORD, "Match whole &word/phase", {25, 41, 97, 10}, &FindForm::m_bWholeWord},
    {CFindDlg::IDC_MATCHCASE, "Match &case", {25, 53, 53, 10}, &FindForm::m_bMatchCase},
    {CFindDlg::IDC_INCLUDEDISCOVERED, "Include Discover/Misc", {79, 53, 83, 10}, &FindForm::m_bIncludeDiscovered},
    {CFindDlg::IDC_RECID, "Rec ID", {25, 77, 39, 10}, &FindForm::m_bRecID},
    {CFindDlg::IDC_TODO, "Todo", {82, 77, 33, 10}, &FindForm::m_bToDo},
    {CFindDlg::IDC_NAME, "Name", {25, 90, 35, 10}, &FindForm::m_bName},
    {CFindDlg::IDC_USERNAME, "Username", {82, 90, 48, 10}, &FindForm::m_bUsername},
    {CFindDlg::IDC_IP, "IP Address", {25, 103, 50, 10}, &FindForm::m_bIP},
    {CFindDlg::IDC_MAC, "MAC Address", {82, 103, 59, 10}, &FindForm::m_bMAC},
    {CFindDlg::IDC_COMMENT, "Comment", {25, 116, 45, 10}, &FindForm::m_bComment},
    {CFindDlg::IDC_JACK, "Jack#", {82, 116, 36, 10}, &FindForm::m_bJack},
    {CFindDlg::IDC_SLASHTEXT, "/ Text", {25, 129, 35, 10}, &FindForm::m_bSlashText},
    {CFindDlg::IDC_DASHTEXT, "- Text", {82, 129, 34, 10}, &FindForm::m_bDashText},
    {CFindDlg::IDC_BACKSLASHTEXT, "\\ Text", {25, 142, 39, 10}, &FindForm::m_bBackslashText},
    {CFindDlg::IDC_PIPETEXT, "| Text", {82, 142, 33, 10}, &FindForm::m_bPipeText},
};
// Counts the rows up to "Include Discover/Misc". A row added before "Rec ID" must raise it, or the
// fifth box would be created after the group box and the tab order would shift.
constexpr std::size_t kBoxesBeforeGroup = 5;

// The search text, the match options and every field but To Do.
constexpr int kFieldGroup[] = {CFindDlg::IDC_FINDTEXT, CFindDlg::IDC_PIPETEXT,     CFindDlg::IDC_USERNAME,
                               CFindDlg::IDC_SLASHTEXT, CFindDlg::IDC_RECID,       CFindDlg::IDC_NAME,
                               CFindDlg::IDC_MATCHCASE, CFindDlg::IDC_MAC,         CFindDlg::IDC_JACK,
                               CFindDlg::IDC_IP,        CFindDlg::IDC_DASHTEXT,    CFindDlg::IDC_WHOLEWORD,
                               CFindDlg::IDC_COMMENT,   CFindDlg::IDC_BACKSLASHTEXT};

} // namespace

CFindDlg::CFindDlg(wxWindow* parent, FindForm& form) : wxDialog(parent, wxID_ANY, "Find"), m_form(form)
{
    const DialogUnits du(*this);
    // Controls go where the dialog's layout puts them; a label wider on this
    // screen than there keeps its whole width.
    auto place = [&du](wxWindow* control, const wxRect& dlu) {
        const wxPoint at = du.At(dlu.x, dlu.y);
        const wxSize size = du.Size(dlu.width, dlu.height);
        // Width and height are compared separately: a box 46 units wide grows if its label needs
        // more, while its position stays as given.
        const wxSize best = control->GetBestSize();
        control->SetSize(at.x, at.y, std::max(size.x, best.x), std::max(size.y, best.y));
    };
    // Created in tab order.
    place(new wxStaticText(this, wxID_ANY, "Find:"), {7, 16, 16, 8}); // owned by the dialog
    m_editFindText = new wxTextCtrl(this, IDC_FINDTEXT, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                    RecordTextValidator(&m_strText));
    place(m_editFindText, {25, 13, 132, 14});
    auto addBox = [&](const Box& box) {
        // The validator holds the address of the form's own bool, which is why the form must
        // outlive the dialog. It writes there on the transfer back, so a cancelled dialog leaves
        // the boxes' members alone.
        auto* check = new wxCheckBox(this, box.id, box.label, wxDefaultPosition, wxDefaultSize, 0,
                                     wxGenericValidator(&(m_form.*box.member)));
        place(check, box.place);
    };
    for (std::size_t i = 0; i < kBoxesBeforeGroup; ++i)
        addBox(kBoxes[i]);
    // The group box is a sibling of the boxes it surrounds, so their places count from the
    // dialog's corner: it spans 14 to 148 across and 64 to 161 down, and "Rec ID" at 25, 77 falls
    // inside.
    place(new wxStaticBox(this, wxID_ANY, "Include"), {14, 64, 134, 97});
    for (std::size_t i = kBoxesBeforeGroup; i < std::size(kBoxes); ++i)
        addBox(kBoxes[i]);
    // With wxID_OK, wxDialog transfers the controls and closes, and Run sees that id as the sign
    // to search.
    auto* findNext = new wxButton(this, wxID_OK, "Find Next");
    place(findNext, {27, 177, 50, 14});
    findNext->SetDefault();
    place(new wxButton(this, wxID_CANCEL, "Cancel"), {101, 177, 50, 14});
    SetClientSize(du.Size(kWidthDlu, kHeightDlu));

    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyEnablingRules(); }, IDC_REMINDER);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyEnablingRules(); }, IDC_REMINDERDUE);
    CentreOnParent();
}

bool CFindDlg::TransferDataToWindow()
{
    // Text left from a close without searching wins over the last searched text. After a search
    // for "abc", typing "abcd" and cancelling makes the next showing start with "abcd".
    m_strText = m_form.m_strTypedText.value_or(m_form.m_strFindText);
    if (!wxDialog::TransferDataToWindow())
        return false;
    // Must follow the transfer, as the rules read the ticks from the controls.
    ApplyEnablingRules();
    return true;
}

bool CFindDlg::TransferDataFromWindow()
{
    if (!wxDialog::TransferDataFromWindow())
        return false;
    m_form.m_strFindText = m_strText;
    // The text is now the search text itself, so a kept draft would only hide it at the next
    // showing.
    m_form.m_strTypedText.reset();
    return true;
}

void CFindDlg::KeepTypedText()
{
    // Read from the edit now: a close by Escape or the close box need not
    // have taken the focus from it first.
    m_editFindText->GetValidator()->TransferFromWindow();
    // Unchanged text is not kept as a draft, so the next showing follows m_strFindText even if
    // that has changed by then.
    if (m_strText == m_form.m_strFindText)
        m_form.m_strTypedText.reset();
    else
        m_form.m_strTypedText = m_strText;
}

void CFindDlg::ApplyEnablingRules()
{
    // Reads the controls, not the form, whose members stay as they were until "Find Next". The
    // cast holds for check box ids only.
    auto ticked = [this](int id) { return static_cast<wxCheckBox*>(FindWindow(id))->GetValue(); };
    const FindControlsEnabled enabled = FindForm::EnabledControls(ticked(IDC_REMINDER), ticked(IDC_REMINDERDUE));
    // "Reminder Due" and "Include Discover/Misc" are in neither this group nor the lines below, so
    // no rule here greys them.
    for (int id : kFieldGroup)
        FindWindow(id)->Enable(enabled.fields);
    FindWindow(IDC_TODO)->Enable(enabled.toDo);
    FindWindow(IDC_REMINDER)->Enable(enabled.reminder);
}

bool WxFindDialog::Run(FindForm& form)
{
    // The parent is held by a weak reference, so it is null here if that window has been
    // destroyed.
    CFindDlg dialog(m_parent, form);
    if (dialog.ShowModal() == wxID_OK)
        return true;
    // The dialog is still alive after ShowModal, so its edit can be read.
    dialog.KeepTypedText();
    return false;
}
