/*
 * Builds the controls for a PropertiesForm and moves its values both ways. On opening, the base
 * class fills the controls that have validators, then the check boxes and pickers are set by hand.
 * On OK, wx calls Validate and then TransferDataFromWindow, which offers the device, priority and
 * check states to the form before the texts and dates are copied. m_checks ties it together: the
 * first four slots follow kDrawRows, and the last belongs to the reminder, which also enables the
 * pickers.
 */
#include "dialogs/properties_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include "dialogs/dialog_parts.h"
#include "dialogs/record_text_validator.h"
#include "platform/ole_date_wx.h"
#include "platform/wx/wx_ui_services.h"

using namespace dialog_parts;

namespace {

constexpr int kGap = 6;

struct DrawRow {
    int checkId;
    const char* caption;
    int textId;
};

// The order matters: row i fills m_checks[i] and is paired with texts[i] in the constructor, while
// the transfer reads the slots as CHECK_SLASH, CHECK_BACKSLASH, CHECK_DASH and CHECK_PIPE.
constexpr DrawRow kDrawRows[] = {
    {CPropertiesDlg::IDC_DRAW_SLASH, "/ Text:", CPropertiesDlg::IDC_SLASH_TEXT},
    {CPropertiesDlg::IDC_DRAW_BACKSLASH, "\\ Text:", CPropertiesDlg::IDC_BACKSLASH_TEXT},
    {CPropertiesDlg::IDC_DRAW_DASH, "-- Text:", CPropertiesDlg::IDC_DASH_TEXT},
    {CPropertiesDlg::IDC_DRAW_PIPE, "|  Text:", CPropertiesDlg::IDC_PIPE_TEXT},
};

// With threeState the user can also click back to the undetermined state; otherwise a box is only
// on or off.
wxCheckBox* MakeCheck(wxWindow* parent, int id, const char* caption, bool threeState)
{
    const long style = threeState ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : wxCHK_2STATE;
    return new wxCheckBox(parent, id, caption, wxDefaultPosition, wxDefaultSize, style); // owned by the dialog
}

// Maps undetermined to CHECK_KEEP. A two-state box cannot report that state, so it yields only
// CHECK_ON or CHECK_OFF.
int CheckStateOf(const wxCheckBox& box)
{
    switch (box.Get3StateValue()) {
    case wxCHK_CHECKED: return CHECK_ON;
    case wxCHK_UNDETERMINED: return CHECK_KEEP;
    default: return CHECK_OFF;
    }
}

} // namespace

CPropertiesDlg::CPropertiesDlg(wxWindow* parent, PropertiesForm& form)
    : wxDialog(parent, wxID_ANY, "Properties"), m_form(form)
{
    // Runs before any control is made, because the entries, selections and check box style below
    // are read from the form.
    m_form.OnInitDialog();
    auto* fields = new wxFlexGridSizer(4, kGap, kGap); // owned by the dialog's sizer
    fields->AddGrowableCol(1);
    fields->AddGrowableCol(3);
    fields->Add(new wxStaticText(this, wxID_ANY, "Device:"), 0, wxALIGN_CENTER_VERTICAL);
    m_cboDevice = MakeChoice(this, IDC_DEVICE, m_form.DeviceEntries(), m_form.InitialDeviceSelection());
    fields->Add(m_cboDevice, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, "Priority:"), 0, wxALIGN_CENTER_VERTICAL);
    m_lstPriority = MakeChoice(this, IDC_PRIORITY, m_form.PriorityEntries(), m_form.InitialPrioritySelection());
    fields->Add(m_lstPriority, 1, wxEXPAND);
    AddEdit(this, *fields, "Name:", IDC_NAME, m_form.m_strName);
    AddEdit(this, *fields, "IP Address:", IDC_IP, m_form.m_strIP);
    AddEdit(this, *fields, "to Jack:", IDC_JACK, m_form.m_strJack);
    AddEdit(this, *fields, "User Name:", IDC_USER, m_form.m_strUser);
    AddEdit(this, *fields, "MAC/Port\nAddr:", IDC_MAC, m_form.m_strMAC);
    AddStatic(this, *fields, "Live Stat:", IDC_LIVESTAT, m_form.m_strLiveStat);
    auto* comment = new wxFlexGridSizer(2, kGap, kGap);
    comment->AddGrowableCol(1);
    AddEdit(this, *comment, "Comment:", IDC_COMMENT, m_form.m_strComment, wxTE_MULTILINE);

    auto* draw = new wxStaticBoxSizer(wxVERTICAL, this, "Draw");
    auto* drawRows = new wxFlexGridSizer(2, kGap, kGap);
    drawRows->AddGrowableCol(1);
    // Pointers into the form, in kDrawRows order; the validators write through them on OK, so the
    // form has to stay alive.
    CString* texts[] = {&m_form.m_strSlashText, &m_form.m_strBackslashText, &m_form.m_strDashText,
                        &m_form.m_strPipeText};
    for (std::size_t i = 0; i < std::size(kDrawRows); ++i) {
        m_checks[i] = MakeCheck(draw->GetStaticBox(), kDrawRows[i].checkId, kDrawRows[i].caption,
                                m_form.m_bThreeState);
        drawRows->Add(m_checks[i], 0, wxALIGN_CENTER_VERTICAL);
        drawRows->Add(new wxTextCtrl(draw->GetStaticBox(), kDrawRows[i].textId, wxString(), wxDefaultPosition,
                                     wxDefaultSize, 0, RecordTextValidator(texts[i])),
                      1, wxEXPAND);
    }
    draw->Add(drawRows, 1, wxEXPAND | wxALL, kGap);

    auto* reminder = new wxBoxSizer(wxHORIZONTAL);
    m_checks[CHECK_REMINDER] = MakeCheck(this, IDC_REMINDER, "Reminder", m_form.m_bThreeState);
    m_dtpDate = new wxDatePickerCtrl(this, IDC_DATE, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                     wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    m_dtpTime = new wxTimePickerCtrl(this, IDC_TIME);
    reminder->Add(m_checks[CHECK_REMINDER], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    reminder->Add(m_dtpDate, 0, wxRIGHT, kGap);
    reminder->Add(m_dtpTime);
    auto* toDo = new wxFlexGridSizer(2, kGap, kGap);
    toDo->AddGrowableCol(1);
    AddEdit(this, *toDo, "To Do:", IDC_TODO, m_form.m_strToDo);

    auto* record = new wxFlexGridSizer(4, kGap, kGap);
    AddStatic(this, *record, "Rec ID:", IDC_RECID, m_form.m_strRecID);
    AddStatic(this, *record, "Modified:", IDC_MODIFIED, m_form.m_strModified);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(fields, 0, wxEXPAND | wxALL, kGap);
    top->Add(comment, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    top->Add(draw, 0, wxEXPAND | wxLEFT | wxRIGHT, kGap);
    top->Add(reminder, 0, wxALL, kGap);
    top->Add(toDo, 0, wxEXPAND | wxLEFT | wxRIGHT, kGap);
    top->Add(record, 0, wxALL, kGap);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "Note: add \">>\" at the end-of-line for each property to skip Live Stat"),
             0, wxLEFT | wxRIGHT, kGap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kGap);
    SetSizerAndFit(top);

    // Only the user's clicks raise this event; values set by code do not.
    m_checks[CHECK_REMINDER]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnReminder(); });
}

bool CPropertiesDlg::TransferDataToWindow()
{
    if (!wxDialog::TransferDataToWindow())
        return false;
    // In m_checks order, with the reminder last.
    const bool values[] = {m_form.m_bDrawSlash, m_form.m_bDrawBackslash, m_form.m_bDrawDash, m_form.m_bDrawPipe,
                           m_form.m_bReminder};
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        // With three states every box starts undetermined and the form's flags are not shown; a
        // box left alone comes back as CHECK_KEEP. Set3StateValue needs the three-state style,
        // which the constructor chose by this same flag.
        if (m_form.m_bThreeState)
            m_checks[i]->Set3StateValue(wxCHK_UNDETERMINED);
        else
            m_checks[i]->SetValue(values[i]);
    }
    // The form never holds an invalid date for the pickers; guard all the same.
    const wxDateTime date = ToDatePicker(m_form.m_dtDate);
    const wxDateTime time = ToTimePicker(m_form.m_dtTime);
    m_dtpDate->SetValue(date.IsValid() ? date : wxDateTime::Now());
    m_dtpTime->SetValue(time.IsValid() ? time : wxDateTime::Now());
    // Setting the reminder box above raised no event, so the pickers are brought in line by hand.
    OnReminder();
    return true;
}

bool CPropertiesDlg::Validate()
{
    // Checked ahead of the controls' validators, so a refused priority is reported before any text
    // is.
    if (!ChosenPriority(ChosenIndex(*m_lstPriority), m_form.m_bMulti))
        return RefusePriority(*m_lstPriority);
    return wxDialog::Validate();
}

bool CPropertiesDlg::TransferDataFromWindow()
{
    std::array<int, CHECK_COUNT> states{};
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        states[i] = CheckStateOf(*m_checks[i]);
    // Comes first because it can refuse: the texts, flags and dates below are then not copied from
    // the controls. The device goes by its text, the priority by its index.
    if (!m_form.TakeChoices(platform::FromWx(m_cboDevice->GetStringSelection()), ChosenIndex(*m_lstPriority),
                            states))
        return false;
    if (!wxDialog::TransferDataFromWindow())
        return false;
    // These flags hold only on or not on: a box left at CHECK_KEEP gives false just as CHECK_OFF
    // does. The difference is carried by the states passed to TakeChoices.
    m_form.m_bDrawSlash = states[CHECK_SLASH] == CHECK_ON;
    m_form.m_bDrawBackslash = states[CHECK_BACKSLASH] == CHECK_ON;
    m_form.m_bDrawDash = states[CHECK_DASH] == CHECK_ON;
    m_form.m_bDrawPipe = states[CHECK_PIPE] == CHECK_ON;
    m_form.m_bReminder = states[CHECK_REMINDER] == CHECK_ON;
    // The pickers are read even when disabled, so the form receives their date and time whatever
    // the reminder's state.
    m_form.m_dtDate = FromDatePicker(m_dtpDate->GetValue());
    m_form.m_dtTime = FromTimePicker(m_dtpTime->GetValue());
    return true;
}

void CPropertiesDlg::OnReminder()
{
    // Unchecked or indeterminate: the reminder's date is not in play.
    const bool on = m_checks[CHECK_REMINDER]->Get3StateValue() == wxCHK_CHECKED;
    m_dtpDate->Enable(on);
    m_dtpTime->Enable(on);
}
