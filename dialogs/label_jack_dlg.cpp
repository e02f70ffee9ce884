/*
 * Lays out a form's jack number, comment and priority for editing, with three more of its values
 * as static texts, all bound to the one LabelJackForm held by reference. On OK wx calls Validate()
 * and then TransferDataFromWindow(), and a false from either keeps the dialog open.
 */
#include "dialogs/label_jack_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "dialogs/dialog_parts.h"
#include "floorplan/properties_form.h"

using namespace dialog_parts;

namespace {

constexpr int kGap = 6;

} // namespace

CLabelJackDlg::CLabelJackDlg(wxWindow* parent, LabelJackForm& form)
    : wxDialog(parent, wxID_ANY, "Label Jack"), m_form(form)
{
    auto* fields = new wxFlexGridSizer(2, kGap, kGap); // owned by the dialog's sizer
    fields->AddGrowableCol(1);
    AddEdit(this, *fields, "Jack#:", IDC_JACK, m_form.m_strJack);
    AddEdit(this, *fields, "Comment:", IDC_COMMENT, m_form.m_strComment, wxTE_MULTILINE);
    fields->Add(new wxStaticText(this, wxID_ANY, "Priority:"), 0, wxALIGN_CENTER_VERTICAL);
    m_lstPriority = MakeChoice(this, IDC_PRIORITY, m_form.PriorityEntries(), m_form.InitialPrioritySelection());
    fields->Add(m_lstPriority, 0);
    AddStatic(this, *fields, "Rec ID:", IDC_RECID, m_form.m_strRecID);
    AddStatic(this, *fields, "Modified:", IDC_MODIFIED, m_form.m_strModified);
    AddStatic(this, *fields, "Live Stat:", IDC_LIVESTAT, m_form.m_strLiveStat);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(fields, 1, wxEXPAND | wxALL, kGap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kGap);
    SetSizerAndFit(top);
}

bool CLabelJackDlg::Validate()
{
    // The check depends on whether the form stands for several jacks, so it repeats for each OK
    // with the list's current choice.
    if (!ChosenPriority(ChosenIndex(*m_lstPriority), m_form.m_bSeveral))
        return RefusePriority(*m_lstPriority);
    return wxDialog::Validate();
}

bool CLabelJackDlg::TransferDataFromWindow()
{
    // The priority goes first: if the form refuses it, the && skips the base class's transfer and
    // OK does not close the dialog.
    return m_form.TakePriority(ChosenIndex(*m_lstPriority)) && wxDialog::TransferDataFromWindow();
}
